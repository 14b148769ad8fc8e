#pragma once

struct sqlite3;

// The page codec's way into SQLite: a VFS of our own, layered over the process's default VFS, that
// enciphers with the connection's __ZLVPageCodec exactly the page images that reach the disk: pages
// of the database file, the page bodies of write-ahead-log frames and the page records of the
// rollback journal. SQLite's cache keeps pages in clear; the log header, frame headers, journal
// headers and the "-shm" index stay as SQLite writes them. Memory-mapped I/O is off for files of
// this VFS.
//
// Invariants for a keyed database:
// - Pages are kPageSize (4096) bytes; a page size pragma with another value is refused.
// - The key is given right after opening, before the first statement reads the file.
// - Temporary files (statement journals, temporary tables, sort runs) are kept in memory: keying
//   sets temp_store=MEMORY, and it must not be changed back, since such files cannot be tied to a
//   key and would reach the disk in clear.
//
// Errors are reported the SQLite way: a result code, and the connection's error text
// (sqlite3_errmsg), which for a crypto failure reads "Botan Error: <message>". Key bytes are never
// logged or placed in any text.
class __ZLVPageCodecVfs {
public:
    // The VFS name to open connections with (sqlite3_open_v2's last argument). Registers the VFS on
    // the first call; null when it could not be registered.
    static const char* name();

    // Keys the main database of a connection opened through this VFS: derives the page keys from
    // the key bytes and installs the codec. An absent key or a length of 0 installs nothing and
    // leaves the database plain. SQLITE_MISUSE when the database was not opened through this VFS.
    static int key(sqlite3* db, const void* key, int length);

    // The same for any schema of the connection ("main" or an attached name). A schema other than
    // "main" given a negative length shares the main database's keys.
    static int attach(sqlite3* db, const char* schema, const void* key, int length);

    // Re-enciphers the main database under a new key (a length of 0 deciphers it for good) in one
    // transaction, so a crash leaves either the old or the new database. The database is copied
    // into memory and written back page by page, so it needs memory for one copy of the database and
    // exclusive use of the file: no other connection may use it meanwhile. A negative length is
    // refused with SQLITE_MISUSE. On failure the old key stays in use and the connection's error
    // text tells which step failed.
    static int rekey(sqlite3* db, const void* key, int length);
};
