#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ar/view/ZLVARViewPortalType.h"
#include "platform/location/ZLVLocationCoordinate2D.h"
#include "platform/ui/scene/ZLVSceneVector3.h"

// One node of a path as the AR view draws, measures and annotates it, whatever record it comes from:
// the public AR path nodes (ZLVARPathNodeViewNode) or the debug tools' nodes. The view holds nodes as
// std::shared_ptr<const ZLVARViewNode> and never looks behind the interface.
//
// Positions are points of the AR scene in metres, y up; paths lie on a horizontal plane, so the public
// nodes' heights are 0, but distances use all three components.
class ZLVARViewNode {
public:
    virtual ~ZLVARViewNode() = default;

    virtual ZLVSceneVector3 position() const = 0;
    virtual int32_t level() const = 0;
    virtual std::string levelName() const = 0;
    // A lift, stairs, escalator, ramp or another passage between levels or buildings.
    virtual bool isPortal() const = 0;
    // The portal's name as people read it; none for a node that is not a portal.
    virtual std::optional<std::string> portalName() const = 0;
    virtual ZLVARViewPortalType portalType() const = 0;
    // Whether both nodes stand for the same place. By default: positions exactly equal, component by
    // component, and equal levels (buildings are not compared).
    virtual bool isSameLocation(const ZLVARViewNode& other) const;
    virtual std::optional<std::string> buildingName() const = 0;
    virtual std::optional<int32_t> buildingIdentifier() const = 0;
    // By default the platform's invalid coordinate (-180, -180).
    virtual ZLVLocationCoordinate2D coordinate() const;

    // Straight distance between two nodes' positions over all three components, in single precision
    // (metres).
    static float distanceBetween(const ZLVARViewNode& first, const ZLVARViewNode& second);
};
