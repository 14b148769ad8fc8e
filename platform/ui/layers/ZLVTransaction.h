#pragma once

#include <cstddef>

// The platform's layer transactions, kept as records: property changes may be grouped between begin
// and commit, with implicit animations switched off or given a duration. The stand-in animates nothing
// implicitly (a property takes its new value at once), so the settings only say what the caller asked
// for. Nested transactions keep their own settings. Main thread only.
class ZLVTransaction {
public:
    static void begin();
    // Ends the innermost transaction; nothing outside one.
    static void commit();
    static void setDisableActions(bool disable);
    // The innermost transaction's setting; false outside one.
    static bool disableActions();
    static void setAnimationDuration(double seconds);
    // The innermost transaction's, 0.25 s by default.
    static double animationDuration();
    // How many transactions are open.
    static size_t depth();
    // Transactions committed since the program started.
    static size_t commits();
};
