#pragma once

// A VFS shim for crash tests, stacked over the codec VFS: it passes every call down and, once armed,
// kills its own process with SIGKILL at a chosen write, as a killed app or a power cut stops a
// writer. Used in forked children only.
class CrashingVfs {
public:
    enum class Target { Database, Wal, Journal };

    // Registers the shim on the first call.
    static const char* name();
    // Kills the process at the n-th write (from 1) to a file of the target kind, counted from now.
    static void killAtWrite(Target target, int n);
    // Number of writes to files of the kind since the last arming.
    static int writes(Target target);
};
