#pragma once

#include <memory>
#include <vector>

#include "ar/view/ZLVARViewNode.h"
#include "ar/view/ZLVARViewPortalChange.h"

// A path as the AR view draws it, whatever record it comes from: a public AR path (ZLVARPathViewPath)
// or a debug path. Nodes run from the user's end to the destination.
class ZLVARViewPath {
public:
    using NodeList = std::vector<std::shared_ptr<const ZLVARViewNode>>;

    virtual ~ZLVARViewPath() = default;

    virtual NodeList nodes() const = 0;
    // The direction from the user to the path, as the adopter carries it (radians for a public path).
    virtual double userToPathDirection() const = 0;
    // The first change of level or building: found at the first portal node along the path, when the
    // node after it is a portal too; none when that first portal is the last node or is followed by a
    // node that is not a portal (a later pair is not looked for), and none without portals.
    virtual std::shared_ptr<const ZLVARViewPortalChange> nextPortalChange() const;
};
