#include "engine/content/storage/__ZLVPageCodecVfs.h"

#include "engine/content/storage/__ZLVPageCodec.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Layout of the files this VFS enciphers (see SQLite's file format documentation):
// - database file: page n (from 1) at byte (n - 1) * page size, the whole page enciphered;
// - write-ahead log: a 32-byte header, then frames of a 24-byte header (the page number first, as
//   a 4-byte big-endian value) and one page body; only the bodies are enciphered;
// - rollback journal: sector-aligned headers, then records of a 4-byte big-endian page number, the
//   page and a 4-byte checksum; only the pages are enciphered. Headers start at multiples of the
//   sector size and records are page size + 8 bytes long, so a page always starts 4 bytes past a
//   multiple of 8, where no header or other field of page size ever starts.
//
// The checksums SQLite keeps in frame headers and journal records are computed over the pages as it
// hands them to the VFS, so here they cover the plain pages rather than the ciphertext. SQLite never
// notices: every page it checks is read back through this VFS and deciphered first.

namespace {

constexpr int64_t kPageSize = __ZLVPageCodec::kPageSize;
constexpr int64_t kWalHeaderSize = 32;
constexpr int64_t kWalFrameHeaderSize = 24;
constexpr int64_t kWalFrameSize = kWalFrameHeaderSize + kPageSize;

constexpr const char* kVfsName = "zelvor-codec";
// Asks a database file of this VFS for its state. Unknown file controls pass through VFS shims
// stacked above this one, so a database opened through such a shim is found as well.
constexpr int kFcntlCodecState = 0x5a4c5601;
// The pragma through which a pending codec error becomes the connection's error text.
constexpr const char* kErrorPragma = "zelvor_codec_error";

enum class Kind { Database, Wal, Journal };

struct FileState {
    Kind kind = Kind::Database;
    sqlite3_file* real = nullptr;
    // The database file whose codec this file uses (itself for a database file). A log or journal
    // is always closed before its database file.
    FileState* database = nullptr;

    // Database files only.
    std::unique_ptr<__ZLVPageCodec> codec;
    std::string pendingError;
    std::vector<uint8_t> scratch;

    // The last 4-byte field written or read (journal page numbers come in their own 4-byte calls
    // just before their page) and the last log frame header written: saves reading them back.
    int64_t lastWordOffset = -1;
    uint32_t lastWord = 0;
    int64_t lastFrameOffset = -1;
    uint32_t lastFramePage = 0;

    uint8_t* scratchBuffer() {
        database->scratch.resize(kWalFrameSize);
        return database->scratch.data();
    }
    __ZLVPageCodec* activeCodec() const { return database ? database->codec.get() : nullptr; }
};

// What SQLite allocates for a file of this VFS: this header, then the underlying VFS's file.
struct CodecFile {
    sqlite3_file base;
    FileState* state;
};
constexpr size_t kRealOffset = (sizeof(CodecFile) + 15) / 16 * 16;

sqlite3_vfs gVfs;

sqlite3_vfs* root() {
    return static_cast<sqlite3_vfs*>(gVfs.pAppData);
}

FileState& stateOf(sqlite3_file* file) {
    return *reinterpret_cast<CodecFile*>(file)->state;
}

uint32_t bigEndian32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

int realRead(FileState& s, void* out, int64_t amount, int64_t offset) {
    return s.real->pMethods->xRead(s.real, out, static_cast<int>(amount), offset);
}

int realWrite(FileState& s, const void* in, int64_t amount, int64_t offset) {
    return s.real->pMethods->xWrite(s.real, in, static_cast<int>(amount), offset);
}

// Reads a 4-byte big-endian field, from the last one seen when it sits at the same offset.
int readWord(FileState& s, int64_t offset, uint32_t& word) {
    if (s.lastWordOffset == offset) {
        word = s.lastWord;
        return SQLITE_OK;
    }
    uint8_t bytes[4];
    const int rc = realRead(s, bytes, 4, offset);
    if (rc != SQLITE_OK) {
        return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR_READ : rc;
    }
    word = bigEndian32(bytes);
    return SQLITE_OK;
}

// ---- database file ----------------------------------------------------------------------------

uint32_t pageNumberAt(int64_t pageOffset) {
    return static_cast<uint32_t>(pageOffset / kPageSize + 1);
}

// Any range: each page it touches is read whole and deciphered (SQLite reads 100 bytes of page 1
// before it knows the page size). Pages past the end of the file read as zeros, as SQLite expects.
int databaseRead(FileState& s, uint8_t* out, int amount, int64_t offset) {
    __ZLVPageCodec* codec = s.codec.get();
    if (!codec || !codec->hasReadKey()) {
        return realRead(s, out, amount, offset);
    }
    const int64_t end = offset + amount;
    int result = SQLITE_OK;
    for (int64_t pageStart = offset - offset % kPageSize; pageStart < end; pageStart += kPageSize) {
        const int64_t from = std::max(offset, pageStart);
        const int64_t to = std::min(end, pageStart + kPageSize);
        const bool whole = from == pageStart && to == pageStart + kPageSize;
        uint8_t* page = whole ? out + (pageStart - offset) : s.scratchBuffer();
        const int rc = realRead(s, page, kPageSize, pageStart);
        if (rc == SQLITE_IOERR_SHORT_READ) {
            // Missing or cut short: nothing to decipher.
            std::memset(out + (from - offset), 0, to - from);
            result = rc;
            continue;
        }
        if (rc != SQLITE_OK) {
            return rc;
        }
        if (!codec->decipherPage(pageNumberAt(pageStart), page)) {
            return SQLITE_IOERR_READ;
        }
        if (!whole) {
            std::memcpy(out + (from - offset), page + (from - pageStart), to - from);
        }
    }
    return result;
}

// SQLite writes a database file in whole pages only; anything else cannot be enciphered and fails.
int databaseWrite(FileState& s, const uint8_t* in, int amount, int64_t offset) {
    __ZLVPageCodec* codec = s.codec.get();
    if (!codec || !codec->hasWriteKey()) {
        return realWrite(s, in, amount, offset);
    }
    if (offset % kPageSize != 0 || amount % kPageSize != 0) {
        return SQLITE_IOERR_WRITE;
    }
    for (int64_t done = 0; done < amount; done += kPageSize) {
        const uint8_t* cipher = codec->encipherPage(pageNumberAt(offset + done), in + done, true);
        if (!cipher) {
            return SQLITE_IOERR_WRITE;
        }
        const int rc = realWrite(s, cipher, kPageSize, offset + done);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

// ---- write-ahead log --------------------------------------------------------------------------

int64_t frameStart(int64_t frame) {
    return kWalHeaderSize + frame * kWalFrameSize;
}
int64_t frameAt(int64_t offset) {
    return (offset - kWalHeaderSize) / kWalFrameSize;
}

int walRead(FileState& s, uint8_t* out, int amount, int64_t offset) {
    __ZLVPageCodec* codec = s.activeCodec();
    if (!codec || !codec->hasReadKey() || offset + amount <= kWalHeaderSize) {
        return realRead(s, out, amount, offset);
    }
    const int64_t end = offset + amount;
    // The usual read: one frame's page. Read it with its header, which names the page.
    const int64_t first = frameAt(std::max(offset, kWalHeaderSize));
    if (offset == frameStart(first) + kWalFrameHeaderSize && amount == kPageSize) {
        uint8_t* frame = s.scratchBuffer();
        const int rc = realRead(s, frame, kWalFrameSize, frameStart(first));
        if (rc == SQLITE_IOERR_SHORT_READ) {
            std::memset(out, 0, amount);
            return rc;
        }
        if (rc != SQLITE_OK) {
            return rc;
        }
        if (!codec->decipherPage(bigEndian32(frame), frame + kWalFrameHeaderSize)) {
            return SQLITE_IOERR_READ;
        }
        std::memcpy(out, frame + kWalFrameHeaderSize, kPageSize);
        return SQLITE_OK;
    }
    // Any other range (recovery reads whole frames): read it as it stands, then decipher each page
    // body in it; a body cut by the range is read whole on the side.
    const int rc = realRead(s, out, amount, offset);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
        return rc;
    }
    int64_t valid = amount;
    if (rc == SQLITE_IOERR_SHORT_READ) {
        sqlite3_int64 size = 0;
        const int sizeRc = s.real->pMethods->xFileSize(s.real, &size);
        if (sizeRc != SQLITE_OK) {
            return sizeRc;
        }
        valid = std::clamp<int64_t>(size - offset, 0, amount);
    }
    for (int64_t frame = first; frameStart(frame) < end; ++frame) {
        const int64_t bodyStart = frameStart(frame) + kWalFrameHeaderSize;
        const int64_t bodyEnd = bodyStart + kPageSize;
        const int64_t from = std::max(offset, bodyStart);
        const int64_t to = std::min(end, bodyEnd);
        if (from >= to) {
            continue;
        }
        if (frameStart(frame) >= offset && bodyEnd <= end) {
            // The whole frame is in the range: its header names the page.
            if (bodyEnd > offset + valid) {
                std::memset(out + (from - offset), 0, to - from);
            } else if (!codec->decipherPage(bigEndian32(out + (frameStart(frame) - offset)),
                                            out + (bodyStart - offset))) {
                return SQLITE_IOERR_READ;
            }
            continue;
        }
        uint8_t* whole = s.scratchBuffer();
        const int wholeRc = realRead(s, whole, kWalFrameSize, frameStart(frame));
        if (wholeRc == SQLITE_IOERR_SHORT_READ) {
            std::memset(out + (from - offset), 0, to - from);
            continue;
        }
        if (wholeRc != SQLITE_OK) {
            return wholeRc;
        }
        if (!codec->decipherPage(bigEndian32(whole), whole + kWalFrameHeaderSize)) {
            return SQLITE_IOERR_READ;
        }
        std::memcpy(out + (from - offset), whole + kWalFrameHeaderSize + (from - bodyStart), to - from);
    }
    return rc;
}

int walWriteBody(FileState& s, __ZLVPageCodec& codec, int64_t frame, const uint8_t* in, int64_t from,
                 int64_t to) {
    const int64_t bodyStart = frameStart(frame) + kWalFrameHeaderSize;
    uint32_t page = s.lastFramePage;
    if (s.lastFrameOffset != frameStart(frame)) {
        const int rc = readWord(s, frameStart(frame), page);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    const uint8_t* plain = in;
    if (from != bodyStart || to != bodyStart + kPageSize) {
        // Part of a body (SQLite may split a write at a sync point): merge it into the body as it
        // stands and write the body whole.
        uint8_t* merged = s.scratchBuffer();
        const int rc = realRead(s, merged, kPageSize, bodyStart);
        if (rc == SQLITE_IOERR_SHORT_READ) {
            std::memset(merged, 0, kPageSize);
        } else if (rc != SQLITE_OK) {
            return rc;
        } else if (!codec.decipherPage(page, merged, true)) {
            return SQLITE_IOERR_WRITE;
        }
        std::memcpy(merged + (from - bodyStart), in, to - from);
        plain = merged;
    }
    const uint8_t* cipher = codec.encipherPage(page, plain, true);
    if (!cipher) {
        return SQLITE_IOERR_WRITE;
    }
    return realWrite(s, cipher, kPageSize, bodyStart);
}

int walWrite(FileState& s, const uint8_t* in, int amount, int64_t offset) {
    __ZLVPageCodec* codec = s.activeCodec();
    if (!codec || !codec->hasWriteKey()) {
        return realWrite(s, in, amount, offset);
    }
    const int64_t end = offset + amount;
    for (int64_t pos = offset; pos < end;) {
        int64_t next;
        int rc;
        if (pos < kWalHeaderSize) {
            next = std::min(end, kWalHeaderSize);
            rc = realWrite(s, in + (pos - offset), next - pos, pos);
        } else {
            const int64_t frame = frameAt(pos);
            const int64_t bodyStart = frameStart(frame) + kWalFrameHeaderSize;
            if (pos < bodyStart) {
                next = std::min(end, bodyStart);
                rc = realWrite(s, in + (pos - offset), next - pos, pos);
                if (rc == SQLITE_OK && pos == frameStart(frame) && next - pos >= 4) {
                    s.lastFrameOffset = pos;
                    s.lastFramePage = bigEndian32(in + (pos - offset));
                }
            } else {
                next = std::min(end, bodyStart + kPageSize);
                rc = walWriteBody(s, *codec, frame, in + (pos - offset), pos, next);
            }
        }
        if (rc != SQLITE_OK) {
            return rc;
        }
        pos = next;
    }
    return SQLITE_OK;
}

// ---- rollback journal -------------------------------------------------------------------------

bool isJournalPage(int amount, int64_t offset) {
    return amount == kPageSize && offset % 8 == 4;
}

int journalRead(FileState& s, uint8_t* out, int amount, int64_t offset) {
    const int rc = realRead(s, out, amount, offset);
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (amount == 4) {
        s.lastWordOffset = offset;
        s.lastWord = bigEndian32(out);
    }
    __ZLVPageCodec* codec = s.activeCodec();
    if (codec && codec->hasReadKey() && isJournalPage(amount, offset)) {
        uint32_t page = 0;
        const int wordRc = readWord(s, offset - 4, page);
        if (wordRc != SQLITE_OK) {
            return wordRc;
        }
        if (!codec->decipherPage(page, out)) {
            return SQLITE_IOERR_READ;
        }
    }
    return SQLITE_OK;
}

// Journal pages keep the read key: during a rekey they hold the pages as they stood before it.
int journalWrite(FileState& s, const uint8_t* in, int amount, int64_t offset) {
    __ZLVPageCodec* codec = s.activeCodec();
    if (codec && codec->hasReadKey() && isJournalPage(amount, offset)) {
        uint32_t page = 0;
        const int wordRc = readWord(s, offset - 4, page);
        if (wordRc != SQLITE_OK) {
            return wordRc;
        }
        const uint8_t* cipher = codec->encipherPage(page, in, false);
        if (!cipher) {
            return SQLITE_IOERR_WRITE;
        }
        return realWrite(s, cipher, amount, offset);
    }
    const int rc = realWrite(s, in, amount, offset);
    if (rc == SQLITE_OK && amount == 4) {
        s.lastWordOffset = offset;
        s.lastWord = bigEndian32(in);
    }
    return rc;
}

// ---- io methods -------------------------------------------------------------------------------

int fileClose(sqlite3_file* file) {
    FileState* s = &stateOf(file);
    const int rc = s->real->pMethods->xClose(s->real);
    delete s;
    reinterpret_cast<CodecFile*>(file)->state = nullptr;
    return rc;
}

int fileRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    FileState& s = stateOf(file);
    auto* bytes = static_cast<uint8_t*>(out);
    switch (s.kind) {
    case Kind::Database:
        return databaseRead(s, bytes, amount, offset);
    case Kind::Wal:
        return walRead(s, bytes, amount, offset);
    case Kind::Journal:
        return journalRead(s, bytes, amount, offset);
    }
    return SQLITE_IOERR_READ;
}

int fileWrite(sqlite3_file* file, const void* in, int amount, sqlite3_int64 offset) {
    FileState& s = stateOf(file);
    const auto* bytes = static_cast<const uint8_t*>(in);
    switch (s.kind) {
    case Kind::Database:
        return databaseWrite(s, bytes, amount, offset);
    case Kind::Wal:
        return walWrite(s, bytes, amount, offset);
    case Kind::Journal:
        return journalWrite(s, bytes, amount, offset);
    }
    return SQLITE_IOERR_WRITE;
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    FileState& s = stateOf(file);
    s.lastWordOffset = -1;
    s.lastFrameOffset = -1;
    return s.real->pMethods->xTruncate(s.real, size);
}

int fileSync(sqlite3_file* file, int flags) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xSync(s.real, flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xFileSize(s.real, size);
}

int fileLock(sqlite3_file* file, int lock) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xLock(s.real, lock);
}

int fileUnlock(sqlite3_file* file, int lock) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xUnlock(s.real, lock);
}

int fileCheckReservedLock(sqlite3_file* file, int* out) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xCheckReservedLock(s.real, out);
}

bool hasKeys(const FileState& s) {
    return s.codec && (s.codec->hasReadKey() || s.codec->hasWriteKey());
}

// Pragmas that SQLite offers the VFS first (SQLITE_FCNTL_PRAGMA): arg[0] receives a result or an
// error text, arg[1] is the pragma's name, arg[2] its value or null.
int databasePragma(FileState& s, char** arg) {
    const char* name = arg[1];
    const char* value = arg[2];
    if (sqlite3_stricmp(name, kErrorPragma) == 0) {
        if (s.pendingError.empty()) {
            return SQLITE_OK;
        }
        arg[0] = sqlite3_mprintf("%s", s.pendingError.c_str());
        s.pendingError.clear();
        return SQLITE_ERROR;
    }
    if (sqlite3_stricmp(name, "page_size") == 0 && value && hasKeys(s) && std::atoi(value) != kPageSize) {
        arg[0] = sqlite3_mprintf("an enciphered database has pages of %d bytes", static_cast<int>(kPageSize));
        return SQLITE_ERROR;
    }
    return SQLITE_NOTFOUND;
}

int fileControl(sqlite3_file* file, int op, void* arg) {
    FileState& s = stateOf(file);
    if (s.kind == Kind::Database) {
        if (op == kFcntlCodecState) {
            *static_cast<FileState**>(arg) = &s;
            return SQLITE_OK;
        }
        if (op == SQLITE_FCNTL_MMAP_SIZE) {
            // Mapped pages would bypass the codec.
            *static_cast<sqlite3_int64*>(arg) = 0;
            return SQLITE_OK;
        }
        if (op == SQLITE_FCNTL_PRAGMA) {
            const int rc = databasePragma(s, static_cast<char**>(arg));
            if (rc != SQLITE_NOTFOUND) {
                return rc;
            }
        }
    }
    return s.real->pMethods->xFileControl(s.real, op, arg);
}

int fileSectorSize(sqlite3_file* file) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xSectorSize(s.real);
}

int fileDeviceCharacteristics(sqlite3_file* file) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xDeviceCharacteristics(s.real);
}

int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xShmMap(s.real, region, size, extend, out);
}

int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xShmLock(s.real, offset, n, flags);
}

void fileShmBarrier(sqlite3_file* file) {
    FileState& s = stateOf(file);
    s.real->pMethods->xShmBarrier(s.real);
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    FileState& s = stateOf(file);
    return s.real->pMethods->xShmUnmap(s.real, deleteFlag);
}

// Version 2: shared memory for the log index, but no xFetch, so SQLite never maps pages.
const sqlite3_io_methods kIoMethods = {
    2,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    nullptr,
    nullptr,
};

// The database file that a log or journal belongs to, through the shims stacked above this VFS.
FileState* databaseOf(const char* journalName) {
    sqlite3_file* top = sqlite3_database_file_object(journalName);
    FileState* state = nullptr;
    if (top && top->pMethods && top->pMethods->xFileControl(top, kFcntlCodecState, &state) == SQLITE_OK) {
        return state;
    }
    return nullptr;
}

// ---- vfs methods ------------------------------------------------------------------------------

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    Kind kind;
    if (flags & SQLITE_OPEN_MAIN_DB) {
        kind = Kind::Database;
    } else if (flags & SQLITE_OPEN_WAL) {
        kind = Kind::Wal;
    } else if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
        kind = Kind::Journal;
    } else {
        // Temporary files, transient databases and super-journals hold no pages of a keyed
        // database (see temp_store in the header): opened as the underlying VFS opens them.
        return root()->xOpen(root(), name, file, flags, outFlags);
    }
    auto* codecFile = reinterpret_cast<CodecFile*>(file);
    codecFile->base.pMethods = nullptr;
    codecFile->state = nullptr;
    auto* real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    real->pMethods = nullptr;
    int rc = root()->xOpen(root(), name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (real->pMethods) {
            real->pMethods->xClose(real);
        }
        return rc;
    }
    auto* state = new (std::nothrow) FileState();
    if (!state) {
        real->pMethods->xClose(real);
        return SQLITE_NOMEM;
    }
    state->kind = kind;
    state->real = real;
    state->database = kind == Kind::Database ? state : databaseOf(name);
    if (!state->database) {
        // A log or journal whose database cannot be found could not be enciphered with it.
        real->pMethods->xClose(real);
        delete state;
        return SQLITE_CANTOPEN;
    }
    codecFile->state = state;
    codecFile->base.pMethods = &kIoMethods;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return root()->xDelete(root(), name, syncDir);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return root()->xAccess(root(), name, flags, out);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return root()->xFullPathname(root(), name, size, out);
}

void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return root()->xDlOpen(root(), name);
}

void vfsDlError(sqlite3_vfs*, int size, char* out) {
    root()->xDlError(root(), size, out);
}

void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return root()->xDlSym(root(), handle, symbol);
}

void vfsDlClose(sqlite3_vfs*, void* handle) {
    root()->xDlClose(root(), handle);
}

int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return root()->xRandomness(root(), size, out);
}

int vfsSleep(sqlite3_vfs*, int microseconds) {
    return root()->xSleep(root(), microseconds);
}

int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return root()->xCurrentTime(root(), out);
}

int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return root()->xGetLastError(root(), size, out);
}

int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return root()->xCurrentTimeInt64(root(), out);
}

int vfsSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return root()->xSetSystemCall(root(), name, call);
}

sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs*, const char* name) {
    return root()->xGetSystemCall(root(), name);
}

const char* vfsNextSystemCall(sqlite3_vfs*, const char* name) {
    return root()->xNextSystemCall(root(), name);
}

bool registerVfs() {
    if (sqlite3_initialize() != SQLITE_OK) {
        return false;
    }
    sqlite3_vfs* underlying = sqlite3_vfs_find(nullptr);
    if (!underlying) {
        return false;
    }
    gVfs.iVersion = std::min(underlying->iVersion, 3);
    gVfs.szOsFile = static_cast<int>(kRealOffset) + underlying->szOsFile;
    gVfs.mxPathname = underlying->mxPathname;
    gVfs.zName = kVfsName;
    gVfs.pAppData = underlying;
    gVfs.xOpen = vfsOpen;
    gVfs.xDelete = vfsDelete;
    gVfs.xAccess = vfsAccess;
    gVfs.xFullPathname = vfsFullPathname;
    gVfs.xDlOpen = vfsDlOpen;
    gVfs.xDlError = vfsDlError;
    gVfs.xDlSym = vfsDlSym;
    gVfs.xDlClose = vfsDlClose;
    gVfs.xRandomness = vfsRandomness;
    gVfs.xSleep = vfsSleep;
    gVfs.xCurrentTime = vfsCurrentTime;
    gVfs.xGetLastError = vfsGetLastError;
    if (gVfs.iVersion >= 2) {
        gVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    }
    if (gVfs.iVersion >= 3) {
        gVfs.xSetSystemCall = vfsSetSystemCall;
        gVfs.xGetSystemCall = vfsGetSystemCall;
        gVfs.xNextSystemCall = vfsNextSystemCall;
    }
    return sqlite3_vfs_register(&gVfs, 0) == SQLITE_OK;
}

// ---- keys -------------------------------------------------------------------------------------

// Holds the connection's own (recursive) mutex, so that no other thread's call on the connection
// runs while its codec changes.
class ConnectionLock {
public:
    explicit ConnectionLock(sqlite3* db) : _mutex(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(_mutex); }
    ~ConnectionLock() { sqlite3_mutex_leave(_mutex); }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* _mutex;
};

FileState* databaseState(sqlite3* db, const char* schema) {
    FileState* state = nullptr;
    if (sqlite3_file_control(db, schema, kFcntlCodecState, &state) != SQLITE_OK) {
        return nullptr;
    }
    return state;
}

std::string quotedIdentifier(const char* name) {
    std::string quoted = "\"";
    for (const char* c = name; *c; ++c) {
        quoted += *c;
        if (*c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// Makes the pending error (a rekey message, or the codec's crypto failure) the connection's error
// text. True when there was one.
bool reportPendingError(sqlite3* db, const char* schema, FileState& file) {
    if (file.pendingError.empty() && file.codec) {
        const std::string error = file.codec->takeError();
        if (!error.empty()) {
            file.pendingError = "Botan Error: " + error;
        }
    }
    if (file.pendingError.empty()) {
        return false;
    }
    const std::string pragma = "PRAGMA " + quotedIdentifier(schema) + "." + kErrorPragma + ";";
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
    file.pendingError.clear();
    return true;
}

int failWith(sqlite3* db, FileState& file, const char* message, int rc) {
    file.pendingError = message;
    reportPendingError(db, "main", file);
    return rc == SQLITE_OK || rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

int queryInt(sqlite3* db, const char* sql, int& value) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// Copies every page of `from`'s main database into `to`'s in one transaction.
int copyDatabase(sqlite3* to, sqlite3* from) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        return sqlite3_errcode(to);
    }
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finished : rc;
}

// Back to the old key for writing (or to no codec when the database was plain), before anything
// rolls back: the rollback rewrites the old pages and must encipher them as they were.
void restoreOldKey(FileState& file) {
    if (file.codec->hasReadKey()) {
        file.codec->useReadKeyForWriting();
    } else {
        file.codec.reset();
    }
}

struct MemoryDatabase {
    sqlite3* db = nullptr;
    ~MemoryDatabase() { sqlite3_close(db); }
};

constexpr const char* kBeginFailed =
    "Error beginning rekey transaction. Make sure that the current encryption key is correct.";
constexpr const char* kPageFailed = "Error while rekeying database page. Transaction Canceled.";
constexpr const char* kCommitFailed = "Could not commit rekey transaction.";
constexpr const char* kCacheSpillFailed = "Could not turn off cache spill for the rekey transaction.";
constexpr const char* kTempStoreFailed = "Could not keep temporary storage in memory, refusing the key.";
// The value "PRAGMA temp_store" reads back for MEMORY.
constexpr int kTempStoreMemory = 2;

} // namespace

const char* __ZLVPageCodecVfs::name() {
    static const bool registered = registerVfs();
    return registered ? kVfsName : nullptr;
}

int __ZLVPageCodecVfs::key(sqlite3* db, const void* key, int length) {
    return attach(db, "main", key, length);
}

int __ZLVPageCodecVfs::attach(sqlite3* db, const char* schema, const void* key, int length) {
    if (!db || !schema) {
        return SQLITE_MISUSE;
    }
    ConnectionLock lock(db);
    FileState* file = databaseState(db, schema);
    if (!file) {
        return SQLITE_MISUSE;
    }
    std::unique_ptr<__ZLVPageCodec> codec;
    if (key && length >= 1) {
        codec = std::make_unique<__ZLVPageCodec>();
        codec->deriveWriteKey(key, static_cast<size_t>(length));
        codec->useWriteKeyForReading();
    } else if (sqlite3_stricmp(schema, "main") != 0 && length < 0) {
        const FileState* mainFile = databaseState(db, "main");
        if (mainFile && mainFile->codec) {
            codec = std::make_unique<__ZLVPageCodec>(*mainFile->codec);
        }
    }
    if (!codec) {
        return SQLITE_OK;
    }
    file->codec = std::move(codec);
    // A new database gets the one page size the codec knows (an existing one keeps the size its
    // header names); temporary files stay in memory.
    const std::string pageSize =
        "PRAGMA " + quotedIdentifier(schema) + ".page_size=" + std::to_string(kPageSize) + ";";
    sqlite3_exec(db, pageSize.c_str(), nullptr, nullptr, nullptr);
    // Temporary files cannot be tied to a key: unless they stay in memory they would be written in
    // clear, so keying fails when the setting does not take.
    int tempStore = 0;
    if (sqlite3_exec(db, "PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        queryInt(db, "PRAGMA temp_store;", tempStore) != SQLITE_OK || tempStore != kTempStoreMemory) {
        file->codec.reset();
        file->pendingError = kTempStoreFailed;
        reportPendingError(db, schema, *file);
        return SQLITE_ERROR;
    }
    return reportPendingError(db, schema, *file) ? SQLITE_ERROR : SQLITE_OK;
}

int __ZLVPageCodecVfs::rekey(sqlite3* db, const void* key, int length) {
    if (!db || length < 0) {
        return SQLITE_MISUSE;
    }
    ConnectionLock lock(db);
    FileState* file = databaseState(db, "main");
    if (!file) {
        return SQLITE_MISUSE;
    }
    const bool enciphering = key && length > 0;
    if (!enciphering && !file->codec) {
        return SQLITE_OK;
    }
    if (!sqlite3_get_autocommit(db)) {
        return failWith(db, *file, kBeginFailed, SQLITE_ERROR);
    }
    // Fold the log into the database file first: from here on every frame in the log is written
    // under the new key, so a later recovery never meets frames of both keys.
    int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    MemoryDatabase copy;
    if (rc == SQLITE_OK) {
        rc = sqlite3_open_v2(":memory:", &copy.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = copyDatabase(copy.db, db);
    }
    if (rc != SQLITE_OK) {
        return failWith(db, *file, kBeginFailed, rc);
    }
    int pageSize = 0;
    if (enciphering && (queryInt(copy.db, "PRAGMA page_size;", pageSize) != SQLITE_OK ||
                        pageSize != static_cast<int>(kPageSize))) {
        return failWith(db, *file, "an enciphered database has pages of 4096 bytes", SQLITE_ERROR);
    }

    if (!file->codec) {
        // A plain database: pages are read in clear and written enciphered.
        file->codec = std::make_unique<__ZLVPageCodec>();
    }
    if (enciphering) {
        if (!file->codec->deriveWriteKey(key, static_cast<size_t>(length))) {
            const std::string error = "Botan Error: " + file->codec->takeError();
            restoreOldKey(*file);
            return failWith(db, *file, error.c_str(), SQLITE_ERROR);
        }
    } else {
        file->codec->dropWriteKey();
    }

    // No page of the transaction may reach the disk before it commits: it would be read back with
    // the old key.
    int spill = 1;
    int spillNow = 1;
    if (queryInt(db, "PRAGMA cache_spill;", spill) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA cache_spill=OFF;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        queryInt(db, "PRAGMA cache_spill;", spillNow) != SQLITE_OK || spillNow != 0) {
        restoreOldKey(*file);
        return failWith(db, *file, kCacheSpillFailed, SQLITE_ERROR);
    }

    const char* failure = nullptr;
    sqlite3_backup* backup = sqlite3_backup_init(db, "main", copy.db, "main");
    if (!backup) {
        rc = sqlite3_errcode(db);
        failure = kBeginFailed;
        restoreOldKey(*file);
    } else {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_DONE) {
            failure = kPageFailed;
            restoreOldKey(*file);
        }
        // Rolls the transaction back when it did not commit.
        const int finished = sqlite3_backup_finish(backup);
        if (!failure && finished != SQLITE_OK) {
            rc = finished;
            failure = kCommitFailed;
            restoreOldKey(*file);
        }
    }
    if (!failure) {
        // Every page on disk now has the new key (or none): read with it from here on.
        if (file->codec->hasWriteKey()) {
            file->codec->useWriteKeyForReading();
        } else {
            file->codec.reset();
        }
    }
    sqlite3_exec(db, spill ? "PRAGMA cache_spill=ON;" : "PRAGMA cache_spill=OFF;", nullptr, nullptr, nullptr);
    if (failure) {
        return failWith(db, *file, failure, rc);
    }
    sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return SQLITE_OK;
}
