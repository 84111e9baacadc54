// bench_data.h -- what the benchmarks that read the sample game data share: entering the data
// folder and loading its archives, its interface texts and its item catalogue.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/file.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"

// Makes data the working folder and loads what the missions there need; false, with a line on
// standard error naming program and the folder, when there is no such folder.
inline bool bench_EnterSampleData(const std::string& data, const char* program) {
  std::error_code ec;
  std::filesystem::current_path(data, ec);
  if (ec) {
    std::fprintf(stderr, "%s: no sample data in %s\n", program, data.c_str());
    return false;
  }
  file_MountArchives("small.pff", "terrains.pff", nullptr);
  text_SetUiTable(table_Load("text.bin"));
  items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED);
  return true;
}
