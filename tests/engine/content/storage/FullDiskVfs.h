#pragma once

// A VFS shim that can answer a write as a full disk would (SQLITE_FULL). It is made the process's
// default VFS before main runs, so the page codec VFS, which stacks itself over the default VFS when
// first used, writes through it. Until armed it passes every call down unchanged.
class FullDiskVfs {
public:
    // The next write to any file fails with SQLITE_FULL; later writes pass again.
    static void failNextWrite();
    // Whether the shim is the VFS below the page codec (it is, unless something used SQLite first).
    static bool isInstalled();
};
