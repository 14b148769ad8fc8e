#pragma once

#include <memory>

class ZLVLevel;
class ZLVLevelSelectorViewController;

// Hears the level the user picked in the map widget's level selector, on the main thread.
class ZLVLevelSelectorEventsListener {
public:
    virtual ~ZLVLevelSelectorEventsListener() = default;
    virtual void levelSelectorDidSelect(ZLVLevelSelectorViewController& selector,
                                        const std::shared_ptr<ZLVLevel>& level) {
        (void)selector;
        (void)level;
    }
};
