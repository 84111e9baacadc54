// main.cpp -- datakit [--] [DATA_SRC] OUT_DIR (-h/--help, --version): builds the sample game data folder from the readable
// sources in DATA_SRC (by default the ones installed with the program, PREFIX/share/missioned/
// datakit beside PREFIX/bin/datakit). The same sources always give the same bytes: every
// generator runs from fixed seeds, files are taken in name order and nothing records a time.
//
// The folder is built in a temporary folder beside OUT_DIR and only a complete build reaches
// OUT_DIR: renamed to it when it does not exist, else its files moved into it one by one (each
// replacing the old one at once; other files of OUT_DIR stay). A failed run leaves OUT_DIR as it
// was and removes the temporary folder.
//
// Sources:            Output:
//   text/*.txt          text.bin, wpn.bin, items.bin
//   items/items.def     small.pff: items.def (scrambled), sunsets.def, one .3di per model
//   items/sunsets.def
//   models/models.txt
//   terrains/*.trn      terrains.pff: each .trn and the images it names
//   terrains/terrains.txt
//   missions/*.src      missions/*.mis
//   README              README
//
// The missions go through the product's own metafile reader and writer: the kit expands each
// source in the writer's layout, reads it back into a page with the catalogue just written,
// and stores what the writer makes of the page, followed by the source's wind blocks (which the
// writer does not write). When the writer's bytes differ from the kit's, or the page cannot be
// read, datakit says so and the kit's own text is kept, so a fault in the writer never changes
// the sample data silently.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <system_error>

#include <sys/stat.h>

#include "foundation/cmdline.h"
#include "foundation/file.h"
#include "foundation/scramble.h"
#include "gamedata/items.h"
#include "mission/mission.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "tools/datakit/kit.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

bool Fail(const std::string& what) {
  std::fprintf(stderr, "datakit: %s\n", what.c_str());
  return false;
}

bool ReadSource(const fs::path& path, std::string& out) {
  if (!kit_ReadFile(path, out)) return Fail("cannot read " + path.string());
  return true;
}

std::vector<std::vector<std::string>> Rows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      if (j > i) w.emplace_back(line.substr(i, j - i));
      i = j;
    }
    if (!w.empty() && w[0][0] != '#') rows.push_back(w);
  }
  return rows;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool BuildTables(const fs::path& src, const fs::path& out) {
  for (const char* name : {"text", "wpn", "items"}) {
    std::string text, error;
    if (!ReadSource(src / "text" / (std::string(name) + ".txt"), text)) return false;
    std::vector<KIT_TEXT_SECTION> sections;
    if (!kit_ParseTextSource(text, sections, error))
      return Fail("text/" + std::string(name) + ".txt " + error);
    if (!kit_WriteFile(out / (std::string(name) + ".bin"), kit_BuildTextTable(sections)))
      return Fail("cannot write " + std::string(name) + ".bin");
  }
  return true;
}

bool BuildSmall(const fs::path& src, const fs::path& out, std::string& items_def) {
  std::string sunsets, models;
  if (!ReadSource(src / "items" / "items.def", items_def) ||
      !ReadSource(src / "items" / "sunsets.def", sunsets) ||
      !ReadSource(src / "models" / "models.txt", models))
    return false;
  std::vector<KIT_PFF_ENTRY> entries;
  const std::string plain = kit_ToCrLf(items_def);
  entries.push_back({"items.def", scramble_MakeFile(Bytes(plain), SCRAMBLE_ITEMS_SEED), false});
  entries.push_back({"sunsets.def", Bytes(kit_ToCrLf(sunsets)), true});

  // every graphic the catalogue names needs a model
  std::set<std::string> wanted;
  for (const auto& row : Rows(items_def))
    if (row.size() > 1 && Lower(row[0]) == "graphic") wanted.insert(Lower(row[1]));
  std::set<std::string> made;
  for (const auto& row : Rows(models)) {
    if (row.size() < 5) return Fail("models/models.txt: short line for " + row[0]);
    KIT_MODEL model;
    const bool absolute = row.size() > 5 && row[5] == "absolute";
    if (!kit_MakeModel(row[0], row[1], std::atof(row[2].c_str()), std::atof(row[3].c_str()),
                       std::atof(row[4].c_str()), absolute, model))
      return Fail("models/models.txt: unknown shape " + row[1]);
    const std::string file = Lower(row[0]) + ".3di";
    if (file.size() > 19) return Fail("model name too long: " + row[0]);
    entries.push_back({file, kit_Build3di(model), false});
    made.insert(Lower(row[0]));
  }
  for (const std::string& g : wanted)
    if (!made.count(g))
      return Fail("items.def names graphic " + g + " but models.txt has no model");
  if (!kit_WriteFile(out / "small.pff", kit_BuildPff(entries)))
    return Fail("cannot write small.pff");
  return true;
}

bool BuildTerrains(const fs::path& src, const fs::path& out) {
  std::string list;
  if (!ReadSource(src / "terrains" / "terrains.txt", list)) return false;
  std::vector<KIT_PFF_ENTRY> entries;
  for (const auto& row : Rows(list)) {
    if (row.size() < 3) return Fail("terrains/terrains.txt: line needs name, seed and style");
    std::string trn, error;
    if (!ReadSource(src / "terrains" / (row[0] + ".trn"), trn)) return false;
    std::vector<KIT_FILE> files;
    if (!kit_MakeTerrain(trn, uint32_t(std::strtoul(row[1].c_str(), nullptr, 0)), row[2], files,
                         error))
      return Fail("terrain " + row[0] + ": " + error);
    entries.push_back({row[0] + ".trn", Bytes(kit_ToCrLf(trn)), false});
    for (KIT_FILE& f : files) entries.push_back({f.name, std::move(f.data), false});
  }
  for (const KIT_PFF_ENTRY& e : entries)
    if (e.name.size() > 19) return Fail("archive entry name too long: " + e.name);
  if (!kit_WriteFile(out / "terrains.pff", kit_BuildPff(entries)))
    return Fail("cannot write terrains.pff");
  return true;
}

// The line number of the first difference of two texts (1 = the first line).
int FirstDifferentLine(std::string_view a, std::string_view b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return 1 +
         static_cast<int>(std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(i), '\n'));
}

// The kit's text of a mission passed through the product's reader and writer; the kit's text
// itself (with a note) when the reader refuses it or the writer writes other bytes.
std::string ThroughProductWriter(const fs::path& path, const std::string& kit_text) {
  auto page = mission_NewRecord();
  const std::string name = path.filename().string();
  if (!page || !mission_ReadText(page, path.c_str(), METAREAD_SKIP_TERRAIN)) {
    std::fprintf(stderr, "datakit: note: %s is not read back by the metafile reader\n",
                 name.c_str());
    return kit_text;
  }
  std::tm time{};
  time.tm_year = KIT_MISSION_YEAR - 1900;
  time.tm_mon = KIT_MISSION_MONTH - 1;
  time.tm_mday = KIT_MISSION_DAY;
  time.tm_hour = KIT_MISSION_HOUR;
  time.tm_min = KIT_MISSION_MINUTE;
  const std::string written = metawrite_Format(*page, time);
  mission_FreeWinds(page);
  if (written != kit_text) {
    std::fprintf(stderr,
                 "datakit: note: the metafile writer writes %s differently from line %i on; "
                 "the kit's text is kept\n",
                 name.c_str(), FirstDifferentLine(written, kit_text));
    return kit_text;
  }
  return written;
}

bool BuildMissions(const fs::path& src, const fs::path& out, const std::string& items_def) {
  const std::vector<KIT_TYPE> types = kit_ReadCatalogue(items_def);
  std::vector<fs::path> sources;
  for (const auto& e : fs::directory_iterator(src / "missions"))
    if (e.path().extension() == ".src") sources.push_back(e.path());
  std::sort(sources.begin(), sources.end());
  // the product's catalogue, from the archive just written, names the items the writer writes
  file_UnmountAll();
  const bool mounted = file_Mount((out / "small.pff").c_str()) != nullptr;
  if (!mounted || !items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED) || items_Count() == 0)
    return Fail("cannot read back the catalogue of small.pff");
  for (const fs::path& p : sources) {
    std::string text, mission, error;
    if (!ReadSource(p, text)) return false;
    if (!kit_MakeMission(text, types, mission, error))
      return Fail(p.filename().string() + " " + error);
    const fs::path target = out / "missions" / (p.stem().string() + ".mis");
    if (!kit_WriteText(target, mission)) return Fail("cannot write " + target.string());
    if (!kit_WriteText(target, ThroughProductWriter(target, mission)))
      return Fail("cannot write " + target.string());
  }
  items_Free();
  file_UnmountAll();
  return true;
}

bool BuildAll(const fs::path& src, const fs::path& out) {
  std::error_code ec;
  fs::create_directories(out / "missions", ec);
  if (ec) return Fail("cannot make " + (out / "missions").string() + ": " + ec.message());
  std::string items_def, readme;
  return BuildTables(src, out) && BuildSmall(src, out, items_def) && BuildTerrains(src, out) &&
         BuildMissions(src, out, items_def) && ReadSource(src / "README", readme) &&
         kit_WriteText(out / "README", readme);
}

// Puts the complete folder built into target: a rename when target does not exist; else each
// file moved into target, and the missions of target that the build did not make (their source
// is gone) removed.
bool Publish(const fs::path& built, const fs::path& target) {
  std::error_code ec;
  if (!fs::exists(target, ec)) {
    fs::rename(built, target, ec);
    return !ec || Fail("cannot rename " + built.string() + " to " + target.string() + ": " +
                       ec.message());
  }
  if (!fs::is_directory(target, ec)) return Fail(target.string() + " is not a folder");
  for (const auto& e : fs::directory_iterator(target / "missions", ec))
    if (e.path().extension() == ".mis" && !fs::exists(built / "missions" / e.path().filename()))
      fs::remove(e.path(), ec);
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(built, ec))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), built));
  for (const fs::path& f : files) {
    fs::create_directories((target / f).parent_path(), ec);
    fs::rename(built / f, target / f, ec);
    if (ec) return Fail("cannot move " + f.string() + " into " + target.string() + ": " +
                        ec.message());
  }
  return true;
}

// The sources installed with this program: PREFIX/share/missioned/datakit for PREFIX/bin/datakit.
fs::path InstalledSources() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path() / "share" / "missioned" / "datakit";
}

constexpr CMDLINE_OPTION kOptions[] = {
    {"version", 0, nullptr, "print the name and version and exit"},
};
constexpr CMDLINE_SYNTAX kSyntax = {
    "datakit",
    nullptr,
    "",
    "[DATA_SRC] OUT_DIR",
    "--help | --version",
    "Builds the sample game data folder OUT_DIR (string tables, small.pff, terrains.pff,\n"
    "missions, README) from the readable sources in DATA_SRC, by default the ones installed\n"
    "with datakit (share/missioned/datakit). The folder is built beside OUT_DIR and reaches it\n"
    "only complete: a failed run leaves OUT_DIR as it was.",
    kOptions,
    {},
    "  0  done\n"
    "  1  a source cannot be read or is wrong, or an output file cannot be written\n"
    "  2  wrong usage, the usage on standard error",
};

int Run(int argc, char** argv) {
  const CMDLINE_PARSED p = cmdline_Parse(kSyntax, cmdline_Words(argc, argv));
  if (p.result == CMDLINE_ERROR) return cmdline_UsageError(kSyntax, p.error, stderr);
  if (p.result == CMDLINE_HELP) return cmdline_Print(cmdline_Help(kSyntax), stdout);
  if (cmdline_Has(p, "version"))
    return cmdline_Print(std::string("datakit ") + MD_VERSION + "\n", stdout);
  if (p.operands.empty() || p.operands.size() > 2)
    return cmdline_UsageError(kSyntax, "wants the output folder, and the source folder before it",
                              stderr);
  const fs::path src = p.operands.size() == 2 ? fs::path(p.operands[0]) : InstalledSources();
  std::error_code ec;
  if (!fs::is_directory(src, ec)) {
    Fail("no data kit sources in " + src.string());
    return CMDLINE_EXIT_FAILED;
  }
  fs::path target = fs::absolute(p.operands.back(), ec).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();
  std::string work = (target.parent_path() / ("." + target.filename().string() + ".datakit-XXXXXX"))
                         .string();
  if (!mkdtemp(work.data())) {
    Fail("cannot make a folder beside " + target.string());
    return CMDLINE_EXIT_FAILED;
  }
  // the folder gets the permissions of any new folder, not the private ones of a temporary one
  const mode_t mask = umask(0);
  umask(mask);
  fs::permissions(work, fs::perms::all & ~fs::perms(mask), ec);
  const bool done = BuildAll(src, work) && Publish(work, target);
  fs::remove_all(work, ec);
  return done ? CMDLINE_EXIT_OK : CMDLINE_EXIT_FAILED;
}

}  // namespace

int main(int argc, char** argv) { return cmdline_FinishOutput("datakit", Run(argc, argv)); }
