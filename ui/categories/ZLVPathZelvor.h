#pragma once

#include <string>

class ZLVPath;

// What the screens add to a path: its one-line summary and whether a recalculated path shows the same
// directions. Keeps no state; main thread.
class ZLVPathZelvor {
public:
    // "Arrival <clock> • <duration> • <distance>" (ZLVWayfindingTexts) of the travel time and walking
    // distance.
    static std::string arrivalSummaryText(const ZLVPath& path);
    // The same object, or as many directions with the same type, node type and message in order; false
    // for no other path.
    static bool hasSameDirections(const ZLVPath& path, const ZLVPath* other);

    ZLVPathZelvor() = delete;
};
