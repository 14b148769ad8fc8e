#pragma once

#include <memory>
#include <optional>

#include "ar/view/ZLVARMarkerController.h"
#include "ar/view/ZLVARViewPortalChange.h"

// The portal sign: shown at the start portal of the route's next change of level (a lift, stairs,
// escalator or ramp going up or down) or of building, within markerStandardDistance along the route,
// when that portal is on the level the route starts on ("Not same level" otherwise). A route without
// such a change reports "No Portals" and fades the sign out. A placed sign keeps its kind when the next
// change is of another.
class ZLVARPortalMarkerController : public ZLVARMarkerController {
public:
    ZLVARPortalMarkerController() = default;

    // The change last found; kept when a later check finds none.
    const std::shared_ptr<const ZLVARViewPortalChange>& portalChange() const { return _portalChange; }

    // Metres along the route to the next change's start portal; none without such a change.
    std::optional<float> distanceToMarker() override;
    void updateMarker() override;

private:
    std::shared_ptr<const ZLVARViewPortalChange> _portalChange;
};
