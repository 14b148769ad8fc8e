/*
 * Stacks a thin SQLite VFS over the codec VFS and forwards each call to it, counting the writes
 * per kind of file on the way. SQLite first gets the shim's name, which registers it, and opens
 * files through shimOpen; that opens the lower file and notes its kind. shimWrite then compares
 * the running count with the armed target. Counts and arming are plain globals of the process, so
 * a forked child works on its own copy.
 */
#include "CrashingVfs.h"

#include "engine/content/storage/__ZLVPageCodecVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>

namespace {

// SQLite sees this as a sqlite3_file, so base must stay the first member for the casts to hold.
// The lower file's object lies directly behind it in the same allocation.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    int target; // index of CrashingVfs::Target, or -1
};

sqlite3_vfs gShim;
int gArmedTarget = -1;
// Counts start at 1 when compared, so 0 matches no write.
int gKillAt = 0;
int gWrites[3] = {0, 0, 0};

sqlite3_vfs* below() {
    return static_cast<sqlite3_vfs*>(gShim.pAppData);
}
sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

int shimClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int shimRead(sqlite3_file* f, void* out, int n, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), out, n, offset);
}
// The kill comes before the write is passed down, so with n = 3 two writes reach the file and the
// third is lost whole.
int shimWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 offset) {
    const int target = reinterpret_cast<ShimFile*>(f)->target;
    if (target >= 0) {
        ++gWrites[target];
        if (target == gArmedTarget && gWrites[target] == gKillAt) {
            // SIGKILL cannot be caught, so no destructor, rollback or flush of this process runs.
            raise(SIGKILL);
        }
    }
    return real(f)->pMethods->xWrite(real(f), in, n, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int shimLock(sqlite3_file* f, int lock) {
    return real(f)->pMethods->xLock(real(f), lock);
}
int shimUnlock(sqlite3_file* f, int lock) {
    return real(f)->pMethods->xUnlock(real(f), lock);
}
int shimCheckReserved(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int shimDevice(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// The order must follow sqlite3_io_methods. Version 2 covers the shared memory calls that the
// write-ahead log needs; the two null entries are the memory mapping calls of version 3, which
// SQLite does not use at this version.
const sqlite3_io_methods kMethods = {
    2,           shimClose,      shimRead,          shimWrite,       shimTruncate,   shimSync,   shimFileSize,
    shimLock,    shimUnlock,     shimCheckReserved, shimFileControl, shimSectorSize, shimDevice, shimShmMap,
    shimShmLock, shimShmBarrier, shimShmUnmap,      nullptr,         nullptr};

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the lower
    // open has succeeded.
    shim->base.pMethods = nullptr;
    // Points just past the shim's own struct, into the room that szOsFile reserves in
    // registerShim().
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // The numbers follow the order of CrashingVfs::Target and index gWrites. Files of other kinds,
    // such as temporary ones, get -1 and are not counted.
    shim->target = (flags & SQLITE_OPEN_MAIN_DB)        ? 0
                   : (flags & SQLITE_OPEN_WAL)          ? 1
                   : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? 2
                                                        : -1;
    shim->real->pMethods = nullptr;
    const int rc = below()->xOpen(below(), name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A lower VFS may set its methods and still fail. SQLite will not call shimClose in that
        // case, so the lower file is closed here.
        if (shim->real->pMethods) {
            shim->real->pMethods->xClose(shim->real);
        }
        return rc;
    }
    shim->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return below()->xDelete(below(), name, syncDir);
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return below()->xAccess(below(), name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return below()->xFullPathname(below(), name, size, out);
}
int shimRandomness(sqlite3_vfs*, int size, char* out) {
    return below()->xRandomness(below(), size, out);
}
int shimSleep(sqlite3_vfs*, int microseconds) {
    return below()->xSleep(below(), microseconds);
}
int shimCurrentTime(sqlite3_vfs*, double* out) {
    return below()->xCurrentTime(below(), out);
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return below()->xCurrentTimeInt64(below(), out);
}

bool registerShim() {
    sqlite3_vfs* codec = sqlite3_vfs_find(__ZLVPageCodecVfs::name());
    if (!codec) {
        return false;
    }
    gShim.iVersion = 2;
    // SQLite allocates this many bytes per open file: the shim's struct and, behind it, the
    // codec's own file object.
    gShim.szOsFile = static_cast<int>(sizeof(ShimFile)) + codec->szOsFile;
    gShim.mxPathname = codec->mxPathname;
    gShim.zName = "crashing-codec";
    gShim.pAppData = codec;
    gShim.xOpen = shimOpen;
    gShim.xDelete = shimDelete;
    gShim.xAccess = shimAccess;
    gShim.xFullPathname = shimFullPathname;
    gShim.xRandomness = shimRandomness;
    gShim.xSleep = shimSleep;
    gShim.xCurrentTime = shimCurrentTime;
    gShim.xCurrentTimeInt64 = shimCurrentTimeInt64;
    // The 0 keeps the shim from becoming the default VFS; connections reach it by name.
    return sqlite3_vfs_register(&gShim, 0) == SQLITE_OK;
}

} // namespace

const char* CrashingVfs::name() {
    // A function-local static is initialized once, so a failed registration is not tried again and
    // name() keeps returning null.
    static const bool registered = registerShim();
    return registered ? gShim.zName : nullptr;
}

void CrashingVfs::killAtWrite(Target target, int n) {
    // Clearing the counts keeps earlier writes, such as those of opening and setup, out of the
    // count to n.
    std::memset(gWrites, 0, sizeof(gWrites));
    gArmedTarget = static_cast<int>(target);
    gKillAt = n;
}

int CrashingVfs::writes(Target target) {
    return gWrites[static_cast<int>(target)];
}
