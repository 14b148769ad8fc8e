/*
 * Simulates a disk that fills up, by registering an SQLite VFS on top of the platform's default
 * one. Calls are passed down to the VFS or file below, but writes and growth of the shared-memory
 * index first ask fullDiskTake for room and end in an error when it refuses. The same function
 * records how far each growing write reached, so that a test can run the same work again with the
 * disk full at a chosen byte. The state is one object for the process, guarded by its mutex, as
 * SQLite may write on other threads than the test's.
 */
#include "support/FullDiskVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace {

// SQLite allocates szOsFile bytes for a file and knows them as a sqlite3_file, so `base` has to
// stay the first member. The file object of the VFS below lies in the same block, right after this
// struct, and `real` points at it; neither is freed here.
struct FullDiskFile {
    sqlite3_file base;
    sqlite3_file* real;
    // The shared-memory index of a database file ("<name>-shm"); empty for other files.
    std::string* shmPath;
    int openFlags;
};

// SQLite keeps the pointer given at registration, so the object must live as long as the process.
sqlite3_vfs gFullDiskVfs;

struct FullDiskState {
    std::mutex mutex;
    std::optional<int64_t> room; // bytes that still fit; none: unlimited
    bool failNext = false;
    int64_t written = 0;
    // Running totals of bytes: growing writes of 32, 24 and 4096 bytes since startRecording leave
    // 32, 56 and 4152.
    std::vector<int64_t> writeEnds;
    std::vector<int64_t> commitPoints;
    int64_t databaseWrites = 0;
    int64_t lastDatabaseWriteStart = -1;
    int64_t refusals = 0;
};

// A write-ahead log's frame header: 24 bytes after the 32-byte log header; bytes 4 to 7 (big-endian) are
// the database size after a commit, 0 in the other frames of a transaction.
bool fullDiskIsCommitFrame(const FullDiskFile* file, const void* in, int n, sqlite3_int64 offset) {
    // The offset test leaves out the log header. A frame header with bytes 4 to 7 of 0, 0, 0, 5 is
    // a commit that leaves a database of five pages.
    if (!(file->openFlags & SQLITE_OPEN_WAL) || n != 24 || offset < 32) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(in);
    return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

// Built at first use, so it doesn't depend on the order in which static objects are initialised.
FullDiskState& fullDiskState() {
    static FullDiskState state;
    return state;
}

// Takes `bytes` of room for a write (`file` set) or an index growth; false (counted as a refusal) when
// they do not fit.
bool fullDiskTake(int64_t bytes, const FullDiskFile* file = nullptr, bool commit = false) {
    FullDiskState& state = fullDiskState();
    std::lock_guard lock(state.mutex);
    // All or nothing: with 100 bytes of room a growth of 4096 is refused and the 100 remain.
    // failNext hits writes alone, even a pure overwrite, whereas the room test lets 0 bytes
    // through. A refusal clears failNext, so it strikes once.
    if ((state.failNext && file) || (state.room && *state.room < bytes)) {
        state.failNext = false;
        ++state.refusals;
        return false;
    }
    if (state.room) {
        *state.room -= bytes;
    }
    if (file && bytes > 0) {
        if (commit) {
            // Noted before `written` grows, so the point is the total at which the commit frame
            // begins: with 4152 bytes recorded before it, the point is 4152.
            state.commitPoints.push_back(state.written);
        }
        if (file->openFlags & SQLITE_OPEN_MAIN_DB) {
            // The first database write is a point at once. Which one is the last isn't known yet,
            // so its start is overwritten each time and added by commitPoints().
            if (state.databaseWrites++ == 0) {
                state.commitPoints.push_back(state.written);
            }
            state.lastDatabaseWriteStart = state.written;
        }
        state.written += bytes;
        state.writeEnds.push_back(state.written);
    }
    return true;
}

sqlite3_vfs* fullDiskBelow() {
    return static_cast<sqlite3_vfs*>(gFullDiskVfs.pAppData);
}
sqlite3_file* fullDiskReal(sqlite3_file* f) {
    return reinterpret_cast<FullDiskFile*>(f)->real;
}

int fullDiskClose(sqlite3_file* f) {
    delete reinterpret_cast<FullDiskFile*>(f)->shmPath;
    reinterpret_cast<FullDiskFile*>(f)->shmPath = nullptr;
    return fullDiskReal(f)->pMethods->xClose(fullDiskReal(f));
}
int fullDiskRead(sqlite3_file* f, void* out, int n, sqlite3_int64 offset) {
    return fullDiskReal(f)->pMethods->xRead(fullDiskReal(f), out, n, offset);
}
int fullDiskWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 offset) {
    const auto* file = reinterpret_cast<const FullDiskFile*>(f);
    // Only what grows a file takes room: a write over bytes the file has already is an overwrite.
    sqlite3_int64 size = 0;
    if (fullDiskReal(f)->pMethods->xFileSize(fullDiskReal(f), &size) != SQLITE_OK) {
        size = 0;
    }
    // A file of 4096 bytes written at 4000 with 200 bytes grows by 104; a write that starts past
    // the end also pays for the gap. If the size couldn't be read, it counts as 0 and the write
    // pays for everything up to its end.
    const int64_t growth = std::max<int64_t>(0, offset + n - size);
    if (!fullDiskTake(growth, file, fullDiskIsCommitFrame(file, in, n, offset))) {
        return SQLITE_FULL;
    }
    return fullDiskReal(f)->pMethods->xWrite(fullDiskReal(f), in, n, offset);
}
int fullDiskTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return fullDiskReal(f)->pMethods->xTruncate(fullDiskReal(f), size);
}
int fullDiskSync(sqlite3_file* f, int flags) {
    return fullDiskReal(f)->pMethods->xSync(fullDiskReal(f), flags);
}
int fullDiskFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return fullDiskReal(f)->pMethods->xFileSize(fullDiskReal(f), size);
}
int fullDiskLock(sqlite3_file* f, int lock) {
    return fullDiskReal(f)->pMethods->xLock(fullDiskReal(f), lock);
}
int fullDiskUnlock(sqlite3_file* f, int lock) {
    return fullDiskReal(f)->pMethods->xUnlock(fullDiskReal(f), lock);
}
int fullDiskCheckReserved(sqlite3_file* f, int* out) {
    return fullDiskReal(f)->pMethods->xCheckReservedLock(fullDiskReal(f), out);
}
int fullDiskFileControl(sqlite3_file* f, int op, void* arg) {
    return fullDiskReal(f)->pMethods->xFileControl(fullDiskReal(f), op, arg);
}
int fullDiskSectorSize(sqlite3_file* f) {
    return fullDiskReal(f)->pMethods->xSectorSize(fullDiskReal(f));
}
int fullDiskDevice(sqlite3_file* f) {
    return fullDiskReal(f)->pMethods->xDeviceCharacteristics(fullDiskReal(f));
}
int fullDiskShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    const std::string* shmPath = reinterpret_cast<FullDiskFile*>(f)->shmPath;
    if (extend && shmPath) {
        std::error_code error;
        const auto present = std::filesystem::file_size(*shmPath, error);
        // Regions count from 0: region 1 of 32768 bytes needs 65536, so an index file of 32768
        // grows by 32768. A file whose size can't be read, such as one not made yet, counts as
        // empty.
        const int64_t needed = (static_cast<int64_t>(region) + 1) * size;
        const int64_t growth = needed - (error ? 0 : static_cast<int64_t>(present));
        if (growth > 0 && !fullDiskTake(growth)) {
            *out = nullptr;
            return SQLITE_IOERR_SHMSIZE;
        }
    }
    return fullDiskReal(f)->pMethods->xShmMap(fullDiskReal(f), region, size, extend, out);
}
int fullDiskShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return fullDiskReal(f)->pMethods->xShmLock(fullDiskReal(f), offset, n, flags);
}
void fullDiskShmBarrier(sqlite3_file* f) {
    fullDiskReal(f)->pMethods->xShmBarrier(fullDiskReal(f));
}
int fullDiskShmUnmap(sqlite3_file* f, int deleteFlag) {
    return fullDiskReal(f)->pMethods->xShmUnmap(fullDiskReal(f), deleteFlag);
}
int fullDiskFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return fullDiskReal(f)->pMethods->xFetch(fullDiskReal(f), offset, amount, out);
}
int fullDiskUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return fullDiskReal(f)->pMethods->xUnfetch(fullDiskReal(f), offset, page);
}

// Version 1 to 3 methods, offered as far as the file below offers them.
const sqlite3_io_methods kFullDiskMethods[3] = {
    {1, fullDiskClose, fullDiskRead, fullDiskWrite, fullDiskTruncate, fullDiskSync, fullDiskFileSize,
     fullDiskLock, fullDiskUnlock, fullDiskCheckReserved, fullDiskFileControl, fullDiskSectorSize,
     fullDiskDevice, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, fullDiskClose, fullDiskRead, fullDiskWrite, fullDiskTruncate, fullDiskSync, fullDiskFileSize,
     fullDiskLock, fullDiskUnlock, fullDiskCheckReserved, fullDiskFileControl, fullDiskSectorSize,
     fullDiskDevice, fullDiskShmMap, fullDiskShmLock, fullDiskShmBarrier, fullDiskShmUnmap, nullptr, nullptr},
    {3, fullDiskClose, fullDiskRead, fullDiskWrite, fullDiskTruncate, fullDiskSync, fullDiskFileSize,
     fullDiskLock, fullDiskUnlock, fullDiskCheckReserved, fullDiskFileControl, fullDiskSectorSize,
     fullDiskDevice, fullDiskShmMap, fullDiskShmLock, fullDiskShmBarrier, fullDiskShmUnmap, fullDiskFetch,
     fullDiskUnfetch},
};

int fullDiskOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<FullDiskFile*>(file);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
    // file below is open. By the same rule, a real file that failed to open but has set its
    // methods is closed here.
    shim->base.pMethods = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->real->pMethods = nullptr;
    shim->shmPath = nullptr;
    shim->openFlags = flags;
    const int rc = fullDiskBelow()->xOpen(fullDiskBelow(), name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (shim->real->pMethods) {
            shim->real->pMethods->xClose(shim->real);
        }
        return rc;
    }
    // Temporary files may come without a name; only a main database has a shared-memory index.
    if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
        shim->shmPath = new std::string(std::string(name) + "-shm");
    }
    const int version = shim->real->pMethods->iVersion;
    // Version 1 takes row 0, version 2 row 1, version 3 and above row 2. SQLite looks at iVersion
    // before it uses the later methods, so the null entries aren't called.
    shim->base.pMethods = &kFullDiskMethods[version < 1 ? 0 : version > 3 ? 2 : version - 1];
    return SQLITE_OK;
}

// Here and in the forwarders that follow, the VFS below gets its own pointer, not this one's,
// because its methods may read their own fields from it.
int fullDiskDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return fullDiskBelow()->xDelete(fullDiskBelow(), name, syncDir);
}
int fullDiskAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return fullDiskBelow()->xAccess(fullDiskBelow(), name, flags, out);
}
int fullDiskFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return fullDiskBelow()->xFullPathname(fullDiskBelow(), name, size, out);
}
void* fullDiskDlOpen(sqlite3_vfs*, const char* name) {
    return fullDiskBelow()->xDlOpen(fullDiskBelow(), name);
}
void fullDiskDlError(sqlite3_vfs*, int size, char* out) {
    fullDiskBelow()->xDlError(fullDiskBelow(), size, out);
}
void (*fullDiskDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return fullDiskBelow()->xDlSym(fullDiskBelow(), handle, symbol);
}
void fullDiskDlClose(sqlite3_vfs*, void* handle) {
    fullDiskBelow()->xDlClose(fullDiskBelow(), handle);
}
int fullDiskRandomness(sqlite3_vfs*, int size, char* out) {
    return fullDiskBelow()->xRandomness(fullDiskBelow(), size, out);
}
int fullDiskSleep(sqlite3_vfs*, int microseconds) {
    return fullDiskBelow()->xSleep(fullDiskBelow(), microseconds);
}
int fullDiskCurrentTime(sqlite3_vfs*, double* out) {
    return fullDiskBelow()->xCurrentTime(fullDiskBelow(), out);
}
int fullDiskGetLastError(sqlite3_vfs*, int size, char* out) {
    return fullDiskBelow()->xGetLastError(fullDiskBelow(), size, out);
}
int fullDiskCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return fullDiskBelow()->xCurrentTimeInt64(fullDiskBelow(), out);
}
int fullDiskSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return fullDiskBelow()->xSetSystemCall(fullDiskBelow(), name, call);
}
sqlite3_syscall_ptr fullDiskGetSystemCall(sqlite3_vfs*, const char* name) {
    return fullDiskBelow()->xGetSystemCall(fullDiskBelow(), name);
}
const char* fullDiskNextSystemCall(sqlite3_vfs*, const char* name) {
    return fullDiskBelow()->xNextSystemCall(fullDiskBelow(), name);
}

bool registerFullDiskVfs() {
    if (sqlite3_initialize() != SQLITE_OK) {
        return false;
    }
    // Initialisation has to come first, as it registers the platform's VFS. Version 3 is required
    // because the 64-bit time and system-call methods are forwarded without a check.
    sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
    if (below == nullptr || below->iVersion < 3) {
        return false;
    }
    gFullDiskVfs.iVersion = 3;
    // Room for this struct and, behind it, the file object of the VFS below, as fullDiskOpen lays
    // them out.
    gFullDiskVfs.szOsFile = static_cast<int>(sizeof(FullDiskFile)) + below->szOsFile;
    gFullDiskVfs.mxPathname = below->mxPathname;
    gFullDiskVfs.zName = "full-disk";
    gFullDiskVfs.pAppData = below;
    gFullDiskVfs.xOpen = fullDiskOpen;
    gFullDiskVfs.xDelete = fullDiskDelete;
    gFullDiskVfs.xAccess = fullDiskAccess;
    gFullDiskVfs.xFullPathname = fullDiskFullPathname;
    gFullDiskVfs.xDlOpen = fullDiskDlOpen;
    gFullDiskVfs.xDlError = fullDiskDlError;
    gFullDiskVfs.xDlSym = fullDiskDlSym;
    gFullDiskVfs.xDlClose = fullDiskDlClose;
    gFullDiskVfs.xRandomness = fullDiskRandomness;
    gFullDiskVfs.xSleep = fullDiskSleep;
    gFullDiskVfs.xCurrentTime = fullDiskCurrentTime;
    gFullDiskVfs.xGetLastError = fullDiskGetLastError;
    gFullDiskVfs.xCurrentTimeInt64 = fullDiskCurrentTimeInt64;
    gFullDiskVfs.xSetSystemCall = fullDiskSetSystemCall;
    gFullDiskVfs.xGetSystemCall = fullDiskGetSystemCall;
    gFullDiskVfs.xNextSystemCall = fullDiskNextSystemCall;
    // The 1 makes it the default, so connections that name no VFS go through it.
    return sqlite3_vfs_register(&gFullDiskVfs, 1) == SQLITE_OK;
}

// Before main: the page codec VFS takes the default VFS of its first use as the one below it.
const bool kFullDiskVfsRegistered = registerFullDiskVfs();

} // namespace

// Counts from now on: what the files hold already takes nothing from `bytes`.
void FullDiskVfs::limitRoom(int64_t bytes) {
    FullDiskState& state = fullDiskState();
    std::lock_guard lock(state.mutex);
    state.room = bytes;
}

void FullDiskVfs::failNextWrite() {
    FullDiskState& state = fullDiskState();
    std::lock_guard lock(state.mutex);
    state.failNext = true;
}

void FullDiskVfs::unlimitRoom() {
    FullDiskState& state = fullDiskState();
    std::lock_guard lock(state.mutex);
    state.room.reset();
    state.failNext = false;
}

// Clears the record alone; a room limit or a pending failNext stays in force.
void FullDiskVfs::startRecording() {
    FullDiskState& state = fullDiskState();
    std::lock_guard lock(state.mutex);
    state.written = 0;
    state.writeEnds.clear();
    state.commitPoints.clear();
    state.databaseWrites = 0;
    state.lastDatabaseWriteStart = -1;
    state.refusals = 0;
}

std::vector<int64_t> FullDiskVfs::writeEnds() {
    FullDiskState& state = fullDiskState();
    std::lock_guard lock(state.mutex);
    return state.writeEnds;
}

// With database writes starting at totals 8000 and 12096 and a log commit at 20000, the state
// holds 8000 and 20000; 12096 is added here and sorted into place. A single database write is in
// the list already, and duplicates are removed.
std::vector<int64_t> FullDiskVfs::commitPoints() {
    FullDiskState& state = fullDiskState();
    std::lock_guard lock(state.mutex);
    std::vector<int64_t> points = state.commitPoints;
    if (state.databaseWrites > 1) {
        points.push_back(state.lastDatabaseWriteStart);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

int64_t FullDiskVfs::refusals() {
    FullDiskState& state = fullDiskState();
    std::lock_guard lock(state.mutex);
    return state.refusals;
}

// False also when another VFS has been made the default since.
bool FullDiskVfs::isInstalled() {
    return kFullDiskVfsRegistered && sqlite3_vfs_find(nullptr) == &gFullDiskVfs;
}
