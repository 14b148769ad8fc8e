#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Functions over the platform's file system (POSIX calls and file streams). Paths are byte strings
// with "/" as separator. No state; they may run on any thread, but do not guard against concurrent
// use of the same file. Nothing throws.
namespace __ZLVFileHelper {

// The text after the last "." of the whole path; the whole path when it holds no ".".
std::string getExtension(std::string_view path);
// The text after the last "/"; the whole path when it holds no "/".
std::string getFileName(std::string_view path);
// The text before the last "/"; empty when the path holds no "/".
std::string getDirectory(std::string_view path);
// Every run of "/" collapsed into one.
std::string normalizePath(std::string_view path);

// Creates every missing directory of `path`, parents first, each readable by its owner only (mode
// 0700: they hold the engine's private data). Components are taken exactly as written. True when
// every directory of the path exists afterwards; stops at the first one it can neither create nor
// find as a directory, keeping those made before it. An empty path succeeds at once.
bool createDirectories(const std::string& path);
// Why `path` cannot hold files: empty when every missing directory of it could be made
// (createDirectories) and a new file can be created there; otherwise "cannot be created (<reason>)" or
// "cannot be written (<reason>)" with the system's reason ("Not a directory" when a file stands where a
// directory should). The file is really made and removed again, because permission bits alone do not
// tell: they do not stop root, while a read-only or special file system stops everyone. An empty path
// cannot be created.
std::string unusableFolderReason(const std::string& path);

// True when the file can be opened for reading.
bool fileExists(const std::string& path);
// Creates or truncates the file and writes `contents`; true when the write succeeded. Logs the warning
// "Failed to open file %s for creation" when it cannot open the file.
bool createFile(const std::string& path, std::string_view contents);
// The file's bytes, at most `maximumSize` of them (a negative size: no limit); empty, after a verbose
// line "Failed to get contents from `%s`", when the file cannot be opened.
std::string getContents(const std::string& path, int64_t maximumSize = -1);
// Logs "Deleting %s" (info), then removes the file (or an empty directory); the outcome is not reported.
void deleteFile(const std::string& path);
// Names (not paths) of the directory's entries that contain `filter` (an empty filter matches all) and
// have a size of at least one byte: directories, empty files and entries that cannot be opened are
// left out. "." and ".." are skipped; the order is the system's. Empty when the directory cannot be
// opened.
std::vector<std::string> listFiles(const std::string& directory, std::string_view filter);
// Names (not paths) of the directory's subdirectories that contain `filter`; links to directories are
// left out. "." and ".." are skipped; the order is the system's. Empty when the directory cannot be
// opened.
std::vector<std::string> listDirectories(const std::string& directory, std::string_view filter);
// Logs "Deleting %s" (info), then removes the directory with everything in it; links inside are
// removed as links, never followed. A path that is not a directory (a link to one included) is left
// alone; a failure is logged as a warning.
void deleteDirectory(const std::string& path);
// Size in bytes of a regular file; -1 when it cannot be opened or is not a regular file.
int64_t getFileSize(const std::string& path);
// How placePrivateFile ended.
enum class PrivateFilePlacement { Placed, AlreadyThere, Failed };
// Writes `contents` to a new file beside `path`, readable and writable by its owner only and flushed to
// disk, then moves it into place, so that no reader ever sees a partly written file. With
// `replaceExisting` it replaces what is at `path`; without, a file another process put there meanwhile
// wins (AlreadyThere) and is left as it is.
PrivateFilePlacement placePrivateFile(const std::string& path, std::string_view contents,
                                      bool replaceExisting);
// Last modification time in whole seconds since 1970; 0 when the file's status cannot be read.
double getModificationTime(const std::string& path);

} // namespace __ZLVFileHelper
