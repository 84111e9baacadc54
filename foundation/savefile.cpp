// savefile.cpp -- atomic saves.
//
// The target is first resolved: symbolic links are followed to the file they lead to, so the
// link itself stays. An existing pipe or character device cannot be replaced and is written
// into directly (a device that refuses the bytes fails the save, a pipe no program reads from
// fails at once); a folder, any other kind of file and a file the user may not write are
// refused.
//
// A regular target (or a missing one) is written through an unnamed file made in its folder
// (O_TMPFILE): a save killed half way leaves nothing, and two saves at once never share a file.
// When the bytes are in, the file is flushed to the disk, given the previous file's mode, owner
// and group, linked under a fresh short name made exclusively (a planted link under that name
// makes the link fail, it is never followed) and renamed over the target; the folder is flushed
// last, so after a power cut the folder holds the old file or the new one. A folder whose file
// system has no unnamed files gets a temporary file made as mkstemp makes it.
#include "foundation/savefile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Each thread has its own last error (the recovery journal saves on a thread of its own).
thread_local int g_last_error = 0;

constexpr int kMaxLinks = 40;    // links followed before the save gives up (ELOOP)
constexpr int kNameTries = 100;  // fresh temporary names tried before giving up

bool Fail(SAVE_FILE& save, int error) {
  if (save.error == 0) save.error = error ? error : EIO;
  g_last_error = save.error;
  return false;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Follows the links of path to the name they end at (which need not exist); false with errno
// set when a link cannot be read or the chain is too long.
bool ResolveLinks(std::string& path) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return true;
    char buffer[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (n < 0) return false;
    std::string link(buffer, static_cast<size_t>(n));
    path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

std::string FreshName() {
  thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = SAVE_TEMP_PREFIX;
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

bool WriteAll(int fd, const void* bytes, size_t count, int& error) {
  const char* p = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t n = ::write(fd, p, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    p += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Makes the named temporary file in the folder, exclusively and without following links.
bool MakeNamedTemp(SAVE_FILE& save) {
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = FreshName();
    int fd = ::openat(save.folder_fd, name.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      save.fd = fd;
      save.temp_name = name;
      return true;
    }
    if (errno != EEXIST) return Fail(save, errno);
  }
  return Fail(save, EEXIST);
}

// Gives the unnamed temporary file a fresh name in the folder; a taken name (a file or a link
// planted there) is never reused.
bool NameTemp(SAVE_FILE& save) {
  std::string self = "/proc/self/fd/" + std::to_string(save.fd);
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = FreshName();
    // the descriptor itself where the process may link it, else its name under /proc
    int r = ::linkat(save.fd, "", save.folder_fd, name.c_str(), AT_EMPTY_PATH);
    if (r != 0 && errno != EEXIST)
      r = ::linkat(AT_FDCWD, self.c_str(), save.folder_fd, name.c_str(), AT_SYMLINK_FOLLOW);
    if (r == 0) {
      save.temp_name = name;
      return true;
    }
    if (errno != EEXIST) return Fail(save, errno);
  }
  return Fail(save, EEXIST);
}

mode_t CurrentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

SAVE_FILE::~SAVE_FILE() { save_Abandon(*this); }

bool save_Begin(SAVE_FILE& save, const char* path) {
  save_Abandon(save);
  save.error = 0;
  save.direct = save.named_temp = save.have_owner = false;
  save.temp_name.clear();
  if (!path || !*path) return Fail(save, ENOENT);
  struct stat st;
  if (::stat(path, &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(save, EISDIR);
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
      // a pipe or a device cannot be replaced: the bytes go into it. The open does not wait:
      // a pipe no program reads from would hold it for good (ENXIO says so at once).
      save.fd = ::open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
      if (save.fd < 0)
        return Fail(save, errno == ENXIO && S_ISFIFO(st.st_mode) ? SAVE_ERROR_NO_READER : errno);
      // the writes wait for the reader as a shell redirection's do
      int flags = ::fcntl(save.fd, F_GETFL);
      if (flags < 0 || ::fcntl(save.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Fail(save, errno);
      save.direct = true;
      return true;
    }
    if (!S_ISREG(st.st_mode)) return Fail(save, EINVAL);
    char* real = ::realpath(path, nullptr);
    if (!real) return Fail(save, errno);
    save.target = real;
    std::free(real);
    // the rename would replace a file the user may not write, as cp and a redirection refuse
    // to: the file's own permission decides, not only the folder's
    if (::faccessat(AT_FDCWD, save.target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(save, errno);
    save.have_owner = true;
    save.mode = st.st_mode & 07777;
    save.owner = st.st_uid;
    save.group = st.st_gid;
  } else if (errno == ENOENT) {
    // a new file, or a link that leads to none yet: it is made where the links end
    save.target = path;
    if (!ResolveLinks(save.target)) return Fail(save, errno);
  } else {
    return Fail(save, errno);
  }

  std::string folder = FolderOf(save.target);
  save.folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (save.folder_fd < 0) return Fail(save, errno);
  // the name itself is checked now, not after all the bytes are written
  const char* base = save.target.c_str() + save.target.size() - 1;
  while (base > save.target.c_str() && base[-1] != '/') --base;
  long name_max = ::fpathconf(save.folder_fd, _PC_NAME_MAX);
  if (name_max > 0 && static_cast<long>(std::strlen(base)) > name_max)
    return Fail(save, ENAMETOOLONG);

  save.fd = ::openat(save.folder_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (save.fd >= 0) return true;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Fail(save, errno);
  save.named_temp = true;
  return MakeNamedTemp(save);
}

bool save_Write(SAVE_FILE& save, const void* bytes, size_t count) {
  if (save.error != 0 || save.fd < 0) return Fail(save, EBADF);
  int error = 0;
  if (count == 0) return true;
  if (!save.direct) {
    if (!WriteAll(save.fd, bytes, count, error)) return Fail(save, error);
    // The disk starts on these bytes now, while the rest is made, so the flush at the end has
    // less to wait for (a hint: the flush still decides).
    ::sync_file_range(save.fd, static_cast<off_t>(save.written), static_cast<off_t>(count),
                      SYNC_FILE_RANGE_WRITE);
    save.written += count;
    return true;
  }
  // a pipe whose reader has gone fails the save with EPIPE instead of ending the program
  struct sigaction ignore = {};
  struct sigaction before = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before);
  bool ok = WriteAll(save.fd, bytes, count, error);
  ::sigaction(SIGPIPE, &before, nullptr);
  return ok || Fail(save, error);
}

bool save_Finish(SAVE_FILE& save) {
  bool ok = save.error == 0 && save.fd >= 0;
  if (!ok) Fail(save, EBADF);
  if (ok && save.direct) {
    // a pipe or a terminal has nothing to flush; a device that cannot be flushed is fine too
    if (::fsync(save.fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
      ok = Fail(save, errno);
    if (::close(save.fd) != 0 && ok) ok = Fail(save, errno);
    save.fd = -1;
    g_last_error = save.error;
    return ok;
  }
  if (ok) {
    mode_t mode = save.have_owner ? static_cast<mode_t>(save.mode) : (0666 & ~CurrentUmask());
    if (save.have_owner && ::fchown(save.fd, save.owner, save.group) != 0) {
      // another owner cannot be given away; the group is kept where the user belongs to it
      if (::fchown(save.fd, static_cast<uid_t>(-1), save.group) != 0) mode &= ~mode_t{S_ISGID};
      mode &= ~mode_t{S_ISUID};
    }
    if (::fchmod(save.fd, mode) != 0) ok = Fail(save, errno);
  }
  if (ok && ::fsync(save.fd) != 0) ok = Fail(save, errno);
  if (ok && !save.named_temp) ok = NameTemp(save);
  if (ok) {
    std::string base = save.target.substr(save.target.rfind('/') + 1);
    if (::renameat(save.folder_fd, save.temp_name.c_str(), save.folder_fd, base.c_str()) != 0)
      ok = Fail(save, errno);
    else
      save.temp_name.clear();
  }
  if (ok && ::fsync(save.folder_fd) != 0) ok = Fail(save, errno);
  if (::close(save.fd) != 0 && ok) ok = Fail(save, errno);
  save.fd = -1;
  save_Abandon(save);
  g_last_error = save.error;
  return ok;
}

void save_Abandon(SAVE_FILE& save) {
  if (!save.temp_name.empty() && save.folder_fd >= 0)
    ::unlinkat(save.folder_fd, save.temp_name.c_str(), 0);
  save.temp_name.clear();
  CloseFd(save.fd);
  CloseFd(save.folder_fd);
}

bool save_WriteAtomic(const char* path, std::span<const uint8_t> bytes) {
  SAVE_FILE save;
  bool ok =
      save_Begin(save, path) && save_Write(save, bytes.data(), bytes.size()) && save_Finish(save);
  g_last_error = save.error;
  return ok;
}

bool save_WriteAtomic(const char* path, std::string_view bytes) {
  return save_WriteAtomic(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool save_WriteDescriptor(int fd, std::string_view bytes) {
  int error = 0;
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), error);
  g_last_error = ok ? 0 : error;
  return ok;
}

int save_LastError() { return g_last_error; }

std::string save_ErrorText(int error) {
  if (error == 0) return "no error";
  if (error == SAVE_ERROR_NO_READER) return "no program is reading from the pipe";
  return std::strerror(error);
}
