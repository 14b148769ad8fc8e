#pragma once

#include <cstdint>
#include <vector>

// A VFS shim that behaves as a file system with limited room. It is made the process's default VFS
// before main runs, so the page codec VFS, which stacks itself over the default VFS when first used,
// writes through it. Until limited it passes every call down unchanged.
//
// Room is counted in bytes by which the files grow, as a file system counts its blocks: a write that
// grows a file (the database, its log or journal) by more than the room left fails whole with
// SQLITE_FULL (what SQLite's own VFS answers for a full disk), and growing a shared-memory index fails
// with SQLITE_IOERR_SHMSIZE (what it answers when it cannot grow one). Overwrites within a file, reads
// and deletions are not limited; nothing gives room back but unlimitRoom.
class FullDiskVfs {
public:
    // Whether the shim is the VFS below the page codec (it is, unless something used SQLite first).
    static bool isInstalled();
    // From now on, at most `bytes` more bytes fit.
    static void limitRoom(int64_t bytes);
    // The next write fails; later writes pass again (unless the room is limited).
    static void failNextWrite();
    // Space came back: nothing fails any more.
    static void unlimitRoom();
    // Starts a new record of writes.
    static void startRecording();
    // The room taken since startRecording, after each write that took some, in order: every distinct
    // point at which a full disk can stop a run that writes the same way.
    static std::vector<int64_t> writeEnds();
    // The room taken since startRecording before each write that commits a transaction (the commit
    // frame of a write-ahead log), and before the first and the last write to a database file (a
    // checkpoint): with that much room, the full disk stops exactly that transaction or checkpoint.
    static std::vector<int64_t> commitPoints();
    // Writes and index growths refused since startRecording.
    static int64_t refusals();
};
