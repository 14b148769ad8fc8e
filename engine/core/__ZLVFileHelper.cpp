#include "engine/core/__ZLVFileHelper.h"

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/core/__ZLVUuid.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace __ZLVFileHelper {
namespace {

// The engine's folders hold its cache database and offline content: owner only.
constexpr mode_t kPrivateDirectoryMode = 0700;
// Reads of a file without a known size go in pieces of this many bytes.
constexpr size_t kReadPiece = 64 * 1024;

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A directory itself, not a link to one.
bool fileHelperIsRealDirectory(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Creates every missing directory of `path`, parents first; 0, or the error of the first directory
// it could neither create nor find as a directory (ENOTDIR when something else has its name).
int fileHelperMakeDirectories(const std::string& path) {
    // Components are not trimmed: " a" names another directory than "a".
    std::string prefix;
    for (const auto& piece : __ZLVStringHelper::split(path, "/", false)) {
        prefix += piece;
        prefix += '/';
        if (piece.empty()) {
            continue;
        }
        if (::mkdir(prefix.c_str(), kPrivateDirectoryMode) != 0) {
            // "Already exists" is fine only for a directory; a file of that name fails the call.
            const int error = errno;
            if (error != EEXIST) {
                return error;
            }
            if (!isDirectory(prefix)) {
                return ENOTDIR;
            }
        }
    }
    return 0;
}

// Names of the directory's entries that contain `filter` and that `keep` accepts ("." and ".." never).
template <typename Keep>
std::vector<std::string> fileHelperNames(const std::string& directory, std::string_view filter,
                                         const Keep& keep) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && name.find(filter) != std::string_view::npos && keep(name)) {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

} // namespace

std::string getExtension(std::string_view path) {
    const size_t dot = path.rfind('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

std::string getFileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string getDirectory(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string normalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c != '/' || out.empty() || out.back() != '/') {
            out.push_back(c);
        }
    }
    return out;
}

bool createDirectories(const std::string& path) {
    return fileHelperMakeDirectories(path) == 0;
}

std::string unusableFolderReason(const std::string& path) {
    // As mkdir answers for an empty name; the probe below would otherwise land in the root directory.
    if (path.empty()) {
        return std::string("cannot be created (") + std::strerror(ENOENT) + ")";
    }
    if (const int error = fileHelperMakeDirectories(path); error != 0) {
        return std::string("cannot be created (") + std::strerror(error) + ")";
    }
    // The name is unique (mkstemp), so a probe never meets another one or a file of the engine's.
    std::string probe = path + "/.zelvor-write-probe-XXXXXX";
    const int descriptor = ::mkostemp(probe.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return std::string("cannot be written (") + std::strerror(errno) + ")";
    }
    ::close(descriptor);
    ::unlink(probe.c_str());
    return {};
}

bool fileExists(const std::string& path) {
    // Non-blocking, so that a named pipe does not wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

bool createFile(const std::string& path, std::string_view contents) {
    std::ofstream file(path, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!file) {
        ZLV_LOG_WARNING("Failed to open file %s for creation", path.c_str());
        return false;
    }
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    file.flush();
    return file.good();
}

std::string getContents(const std::string& path, int64_t maximumSize) {
    std::ifstream file(path, std::ios::binary | std::ios::in | std::ios::ate);
    if (!file) {
        ZLV_LOG_VERBOSE("Failed to get contents from `%s`", path.c_str());
        return {};
    }
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    std::string contents;
    if (maximumSize >= 0) {
        const int64_t wanted = std::min<int64_t>(std::max<std::streamoff>(size, 0), maximumSize);
        contents.resize(static_cast<size_t>(wanted));
        file.read(contents.data(), static_cast<std::streamsize>(wanted));
        contents.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
        return contents;
    }
    // Every byte to the end, whatever the size said: the file may have grown since.
    if (size > 0) {
        contents.reserve(static_cast<size_t>(size));
    }
    char piece[kReadPiece];
    while (file.read(piece, sizeof piece) || file.gcount() > 0) {
        contents.append(piece, static_cast<size_t>(file.gcount()));
    }
    return contents;
}

void deleteFile(const std::string& path) {
    ZLV_LOG_INFO("Deleting %s", path.c_str());
    std::remove(path.c_str());
}

std::vector<std::string> listFiles(const std::string& directory, std::string_view filter) {
    return fileHelperNames(directory, filter, [&directory](std::string_view name) {
        return getFileSize(directory + "/" + std::string(name)) >= 1;
    });
}

std::vector<std::string> listDirectories(const std::string& directory, std::string_view filter) {
    return fileHelperNames(directory, filter, [&directory](std::string_view name) {
        return fileHelperIsRealDirectory(directory + "/" + std::string(name));
    });
}

void deleteDirectory(const std::string& path) {
    if (!fileHelperIsRealDirectory(path)) {
        return;
    }
    ZLV_LOG_INFO("Deleting %s", path.c_str());
    // Removes links inside as links: nothing outside the tree is touched.
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (error) {
        ZLV_LOG_WARNING("Failed to delete %s: %s", path.c_str(), error.message().c_str());
    }
}

int64_t getFileSize(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status {};
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    ::close(descriptor);
    return regular ? static_cast<int64_t>(status.st_size) : -1;
}

double getModificationTime(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return 0;
    }
    return static_cast<double>(status.st_mtime);
}

namespace {

bool writeAll(int descriptor, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

} // namespace

PrivateFilePlacement placePrivateFile(const std::string& path, std::string_view contents,
                                      bool replaceExisting) {
    const std::string temporary = path + "." + __ZLVUuid::random().toString() + ".tmp";
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return PrivateFilePlacement::Failed;
    }
    const bool written = writeAll(descriptor, contents) && ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!written) {
        ::unlink(temporary.c_str());
        return PrivateFilePlacement::Failed;
    }
    if (replaceExisting) {
        const bool moved = ::rename(temporary.c_str(), path.c_str()) == 0;
        if (!moved) {
            ::unlink(temporary.c_str());
        }
        return moved ? PrivateFilePlacement::Placed : PrivateFilePlacement::Failed;
    }
    // link() refuses an existing name, so a file put in place meanwhile is never overwritten.
    const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked) {
        return PrivateFilePlacement::Placed;
    }
    return linkError == EEXIST ? PrivateFilePlacement::AlreadyThere : PrivateFilePlacement::Failed;
}

} // namespace __ZLVFileHelper
