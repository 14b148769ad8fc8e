#pragma once

#include <memory>

class ZLVARMarkerController;
class ZLVSceneNode;

// What the sign controllers ask of the AR screen, their delegate, on the main thread.
class ZLVARMarkerControllerDelegate {
public:
    virtual ~ZLVARMarkerControllerDelegate() = default;

    // Puts `node` under the floor node, unless it is there already; after every placement or move.
    virtual void placeNodeOnFloor(const std::shared_ptr<ZLVSceneNode>& node) = 0;
    // The path session has arrived: the screen moves to its destination card.
    virtual void markerControllerReachedDestination(ZLVARMarkerController& controller) = 0;
};
