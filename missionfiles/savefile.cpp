// savefile.cpp -- atomic saves. std::rename replaces an existing target in one step on the
// systems this program runs on, so readers of the target see the old file or the new one. The
// bytes go out with plain write calls: the text is complete in memory, so a stream buffer would
// only copy it once more.
#include "missionfiles/savefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Writes every byte to fd, retrying after interruptions; false on any other error.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string save_TempPath(const char* path) { return std::string(path ? path : "") + ".tmp~"; }

bool save_Commit(const std::string& temp_path, const char* path) {
  if (std::rename(temp_path.c_str(), path) != 0) {
    std::remove(temp_path.c_str());
    return false;
  }
  return true;
}

bool save_WriteAtomic(const char* path, std::string_view bytes) {
  if (!path || !*path) return false;
  std::string temp = save_TempPath(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    std::remove(temp.c_str());
    return false;
  }
  return save_Commit(temp, path);
}
