// savefile.h -- the one writer of every saved file: the bytes go to an unnamed temporary file in
// the target's folder, reach the disk, and only then replace the target in one step, so a
// failed or interrupted save never destroys the previous file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The reason of a save into a pipe that no program reads from (no system error number has it).
constexpr int SAVE_ERROR_NO_READER = -2;

// The temporary files' names: this prefix and 8 letters or digits.
constexpr char SAVE_TEMP_PREFIX[] = ".save";

// ==== one save in pieces ====

// A save under way. Made by save_Begin; ended by save_Finish or, when dropped unfinished, by its
// destructor, which leaves the target untouched and no temporary file behind.
struct SAVE_FILE {
  int fd = -1;              // the temporary file, or the device or pipe written into directly
  int folder_fd = -1;       // the target's folder (none when writing directly)
  bool direct = false;      // the target is a pipe or a character device
  bool named_temp = false;  // the folder offers no unnamed files: temp_name is the temporary file
  bool have_owner = false;  // the target existed: mode, owner and group below are its own
  uint32_t mode = 0;
  uint32_t owner = 0;
  uint32_t group = 0;
  int error = 0;          // the first failure's system error number, 0 while all went well
  uint64_t written = 0;   // bytes written into the temporary file
  std::string target;     // the regular file replaced (links resolved)
  std::string temp_name;  // the temporary file's name in the folder once it has one
  SAVE_FILE() = default;
  SAVE_FILE(const SAVE_FILE&) = delete;
  SAVE_FILE& operator=(const SAVE_FILE&) = delete;
  ~SAVE_FILE();
};

// Starts a save of path. A symbolic link is followed (the file it leads to is replaced and the
// link stays); an existing pipe or character device is written into directly (a pipe without
// a reader fails at once, SAVE_ERROR_NO_READER); a folder, any other kind of file, a file the
// user may not write (EACCES, EROFS), a missing folder or a folder that may not be written
// fails. false on failure, with the reason in save.error.
bool save_Begin(SAVE_FILE& save, const char* path);
// Appends bytes; false (and save.error set) on failure or after an earlier failure.
bool save_Write(SAVE_FILE& save, const void* bytes, size_t count);
// Flushes the file to the disk, gives it the previous file's mode (and owner and group where
// the user may set them), renames it over the target and flushes the folder. false on any
// failure, after which the target is as it was before save_Begin.
bool save_Finish(SAVE_FILE& save);
// Drops an unfinished save: the temporary file goes, the target stays as it was.
void save_Abandon(SAVE_FILE& save);

// ==== one save at once ====

// Saves bytes to path as save_Begin, save_Write and save_Finish do; false on failure, the
// reason then in save_LastError.
bool save_WriteAtomic(const char* path, std::string_view bytes);
bool save_WriteAtomic(const char* path, std::span<const uint8_t> bytes);
// Writes bytes to an open descriptor (standard output); false, with the reason in
// save_LastError, when it does not take them all.
bool save_WriteDescriptor(int fd, std::string_view bytes);
// The system error number of the last failed save_WriteAtomic, save_WriteDescriptor or
// save_Finish of the calling thread; 0 after a success. Saves may run on several threads.
int save_LastError();
// The system's text for an error number ("No space left on device"); fixed texts for 0 and
// SAVE_ERROR_NO_READER.
std::string save_ErrorText(int error);
