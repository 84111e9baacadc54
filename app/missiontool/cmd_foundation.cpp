// cmd_foundation.cpp -- the data folder set-up and the commands over the foundation layer:
// strings, lookup, pff list and pff extract.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "app/missiontool/tool.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "foundation/savefile.h"
#include "foundation/texttable.h"

namespace fs = std::filesystem;

namespace {

// The folder missiontool was started in, kept before the data folder becomes current.
fs::path g_start_dir;

const fs::path& StartDir() {
  if (g_start_dir.empty()) {
    std::error_code ec;
    g_start_dir = fs::current_path(ec);
  }
  return g_start_dir;
}

bool SetUpPools() {
  mem_SetPoolSize(MEM_MAIN_POOL_SIZE);
  if (!mem_PoolReady(MEM_POOL_MAIN) && mem_Init() != 0) return false;
  if (!mem_PoolReady(MEM_POOL_IMAGE) && mem_InitImagePool() != 0) return false;
  if (!mem_PoolReady(MEM_POOL_DIRECTORY) && mem_InitDirectoryPool() != 0) return false;
  return true;
}

// Standard input copied to a temporary file, for the readers that take a path; removed at exit.
struct STDIN_COPY {
  std::string path;
  ~STDIN_COPY() {
    if (!path.empty()) unlink(path.c_str());
  }
};

// The path of the copy of standard input; "" (the reason on stderr) when it cannot be made.
std::string CopyStdin() {
  static STDIN_COPY copy;
  if (!copy.path.empty()) return copy.path;
  std::error_code ec;
  std::string name = (fs::temp_directory_path(ec) / "missiontool-stdin-XXXXXX").string();
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    tool_Fail("cannot copy standard input: " + std::string(std::strerror(errno)));
    return {};
  }
  copy.path = name;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      tool_Fail("cannot read standard input: " + std::string(std::strerror(errno)));
      return {};
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  const bool written = save_WriteDescriptor(fd, bytes);
  close(fd);
  if (!written) {
    tool_Fail("cannot copy standard input: " + save_ErrorText(save_LastError()));
    return {};
  }
  return copy.path;
}

// Loads a text table named on the command line: from where the tool was started when it is
// there, otherwise through the file layer (loose files of the data folder, then the archives).
TEXT_TABLE_PTR LoadTable(const std::string& name) {
  if (name == "-") {
    const std::string copy = CopyStdin();
    return copy.empty() ? nullptr : table_Load(copy.c_str());
  }
  std::error_code ec;
  fs::path user = tool_UserPath(name);
  if (fs::is_regular_file(user, ec)) return table_Load(user.string().c_str());
  return table_Load(name.c_str());
}

}  // namespace

std::string tool_UserPath(const std::string& path) {
  fs::path p(path);
  if (p.is_absolute()) return path;
  return (StartDir() / p).string();
}

bool tool_WriteOutput(const std::string& given, std::string_view bytes) {
  if (given == "-") {
    std::fflush(stdout);
    return save_WriteDescriptor(STDOUT_FILENO, bytes);
  }
  return save_WriteAtomic(tool_UserPath(given).c_str(), bytes);
}

int tool_FailWrite(const std::string& given) {
  return tool_FailWriteError(given, save_LastError());
}

int tool_FailWriteError(const std::string& given, int error) {
  return tool_Fail("cannot write '" + given + "': " + save_ErrorText(error));
}

std::string tool_FindUserFile(const TOOL_ARGS& a, const std::string& path) {
  if (path.empty()) return {};  // no name: not the start folder, which "" would resolve to
  if (path == "-") return CopyStdin();
  std::error_code ec;
  std::string user = tool_UserPath(path);
  if (fs::exists(user, ec)) return user;
  fs::path data(a.data_dir);
  if (!data.is_absolute()) data = StartDir() / data;
  return (data / path).string();
}

bool tool_MountData(const TOOL_ARGS& a) {
  StartDir();
  if (!SetUpPools()) {
    tool_Fail("cannot reserve the memory pools");
    return false;
  }
  std::error_code ec;
  fs::path data(a.data_dir.empty() ? "." : a.data_dir);
  if (!data.is_absolute()) data = StartDir() / data;
  if (!fs::is_directory(data, ec)) {
    tool_Fail("the data folder '" + a.data_dir + "' does not exist");
    return false;
  }
  fs::current_path(data, ec);
  if (ec) {
    tool_Fail("cannot enter the data folder '" + a.data_dir + "': " + ec.message());
    return false;
  }
  // a missing archive leaves its slot empty, as at the editor's start-up
  file_MountArchives("small.pff", "terrains.pff", nullptr);
  return true;
}

int tool_Strings(const TOOL_ARGS& a) {
  const bool json = tool_Has(a, "json");
  if (!tool_MountData(a)) return TOOL_FAILED;
  TEXT_TABLE_PTR table = LoadTable(a.args[0]);
  if (!table) return tool_Fail("cannot load the text table '" + a.args[0] + "'");
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0;; ++i) {
    const TEXT_ENTRY* e = table_Entry(table.get(), i);
    if (!e) break;
    if (json) {
      list.push_back({{"index", i}, {"number", e->number}, {"text", tool_Utf8(e->text)}});
      continue;
    }
    std::string line = fmt_String("%d %d \"%s\"\n", {i, e->number, tool_Shown(a, e->text)});
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return json ? tool_PrintJson(list) : TOOL_OK;
}

int tool_Lookup(const TOOL_ARGS& a) {
  if (!tool_MountData(a)) return TOOL_FAILED;
  TEXT_TABLE_PTR table = LoadTable(a.args[0]);
  if (!table) return tool_Fail("cannot load the text table '" + a.args[0] + "'");
  text_SetUiTable(std::move(table));
  // the section and key as the table spells them
  std::string section = charset_ToLatin1(a.terminal, a.args[1]);
  std::string key = charset_ToLatin1(a.terminal, a.args[2]);
  std::printf("%s\n", tool_Shown(a, text_Get(section.c_str(), key.c_str())).c_str());
  text_SetUiTable(nullptr);
  return TOOL_OK;
}

int tool_Pff(const TOOL_ARGS& a) {
  const std::string& verb = a.args[0];
  bool list = verb == "list" && a.args.size() == 2;
  bool extract = verb == "extract" && a.args.size() == 4;
  if (!list && !extract) return tool_Usage(a, "pff wants list ARCHIVE or extract ARCHIVE NAME OUT");
  if (!SetUpPools()) return tool_Fail("cannot reserve the memory pools");

  // only this archive is mounted, so the entry comes from it and nowhere else
  std::string path = tool_FindUserFile(a, a.args[1]);
  file_UnmountAll();
  if (!file_Mount(path.c_str())) {
    return tool_Fail("cannot read the archive '" + a.args[1] + "' (missing or damaged)");
  }
  if (list) {
    for (const PFF_ENTRY& e : file_ArchiveDirectory(0)) {
      std::printf("%s\t%u\t%u\n", e.name, e.size, e.flags);
    }
    return TOOL_OK;
  }
  const std::string& name = a.args[2];
  uint8_t* data = file_LoadArchiveEntry(0, name.c_str());
  if (!data) return tool_Fail("the archive '" + a.args[1] + "' has no entry '" + name + "'");
  uint32_t size = file_LastLoadedSize();
  bool ok = tool_WriteOutput(a.args[3], std::string_view(reinterpret_cast<char*>(data), size));
  mem_FreeMem(data);
  if (!ok) return tool_FailWrite(a.args[3]);
  return TOOL_OK;
}
