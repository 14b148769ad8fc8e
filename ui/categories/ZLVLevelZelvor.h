#pragma once

#include <memory>

class ZLVLevel;

// What the library adds to a level for its screens.
class ZLVLevelZelvor {
public:
    // Whether two optional levels are the same level: both absent, or both present and equal.
    static bool isSameLevel(const std::shared_ptr<ZLVLevel>& first, const std::shared_ptr<ZLVLevel>& second);
};
