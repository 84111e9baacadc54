// savefile.h -- atomic saves of the mission files: the bytes go to a temporary file beside the
// target, which is then renamed over it, so a failed save never destroys the previous file.
#pragma once

#include <string>
#include <string_view>

// ==== temporary files ====

// The name of the temporary file a save of path writes first: path with ".tmp~" appended.
std::string save_TempPath(const char* path);

// ==== saving ====

// Writes bytes to path as a binary stream file through the temporary file, then renames it
// over path. false when path is none or empty, the temporary file cannot be created or written
// in full, or the rename fails; the temporary file is removed then and the target is untouched.
bool save_WriteAtomic(const char* path, std::string_view bytes);

// Renames the finished temporary file over path; on failure removes it. false on failure.
bool save_Commit(const std::string& temp_path, const char* path);
