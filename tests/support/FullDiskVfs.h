#pragma once

#include <cstdint>
#include <vector>

// A VFS shim that behaves as a file system with limited room. It is made the process's default VFS
// before main runs, so the page codec VFS, which stacks itself over the default VFS when first used,
// writes through it. Until limited it passes every call down unchanged.
//
// Room is counted in bytes written, to any file: once the room is used up, a write that does not fit
// fails whole with SQLITE_FULL (what SQLite's own VFS answers for a full disk), and growing a
// shared-memory index fails with SQLITE_IOERR_SHMSIZE (what it answers when it cannot grow one). Reads,
// overwrites within the room and deletions are not limited.
class FullDiskVfs {
public:
    // Whether the shim is the VFS below the page codec (it is, unless something used SQLite first).
    static bool isInstalled();
    // From now on, writes fail once `bytes` more bytes have been written.
    static void limitRoom(int64_t bytes);
    // The next write fails; later writes pass again (unless the room is limited).
    static void failNextWrite();
    // Space came back: nothing fails any more.
    static void unlimitRoom();
    // Starts a new record of writes.
    static void startRecording();
    // The bytes written since startRecording, after each write that passed, in order: every distinct
    // point at which a full disk can stop a run that writes the same way.
    static std::vector<int64_t> writeEnds();
    // Writes and index growths refused since startRecording.
    static int64_t refusals();
};
