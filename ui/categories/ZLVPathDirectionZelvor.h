#pragma once

#include <memory>
#include <optional>
#include <string>

class ZLVImage;
class ZLVPathDirection;

// What the screens add to a path direction: the icon of its row in the route summary, chosen by the
// direction's type and, for portals, the node type it goes through. Keeps no state; main thread.
class ZLVPathDirectionZelvor {
public:
    // The image name of the route-summary icon; none for a level change through a portal without an
    // icon (a travelator up or down) and for types outside 0 to 12.
    static std::optional<std::string> routeSummaryIconName(const ZLVPathDirection& direction);
    // That image from the view assets; none without a name or when the assets lack it.
    static std::shared_ptr<ZLVImage> routeSummaryIcon(const ZLVPathDirection& direction);

    ZLVPathDirectionZelvor() = delete;
};
