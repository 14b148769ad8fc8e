#pragma once

#include <memory>

#include "ar/view/ZLVARMarker.h"
#include "ar/view/ZLVARViewPortalChangeLevelDirection.h"
#include "ar/view/ZLVARViewPortalType.h"

// The sign at a lift, stairs, escalator or ramp: the pole, the symbol holder and the circle on the floor;
// the up or down particles and arrow by the direction; the symbol of the portal's type; and the text
// "Use the lift" (stairs, escalator, ramp). A portal of unknown type keeps the model's texts; any other
// type shows the empty text.
class ZLVARLevelChangePortalMarker : public ZLVARMarker {
public:
    static std::shared_ptr<ZLVARLevelChangePortalMarker> make(const ZLVSceneVector3& position,
                                                              ZLVARViewPortalType portalType,
                                                              ZLVARViewPortalChangeLevelDirection direction);

    ZLVARViewPortalType portalType() const { return _portalType; }
    ZLVARViewPortalChangeLevelDirection direction() const { return _direction; }
    std::optional<std::string> text() const override;

protected:
    void setUpSign() override;

private:
    ZLVARLevelChangePortalMarker(ZLVARViewPortalType portalType,
                                 ZLVARViewPortalChangeLevelDirection direction)
        : _portalType(portalType), _direction(direction) {}

    const ZLVARViewPortalType _portalType;
    const ZLVARViewPortalChangeLevelDirection _direction;
};
