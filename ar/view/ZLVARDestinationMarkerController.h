#pragma once

#include <memory>
#include <optional>

#include "ar/api/ZLVARControllerDelegate.h"
#include "ar/view/ZLVARMarkerController.h"
#include "ar/view/ZLVARPathConfiguration.h"

class ZLVARControllerInterface;

// The destination sign: shown on the route's last node, on the floor, once the whole route is no longer
// than the configuration's destinationDrawDistance, and only when the route ends on the level it starts
// on ("Not same level" otherwise). While monitoring it listens to the public AR controller; when the path
// session arrives it stops its timer and takes the screen to its destination card, with or without a
// sign placed (the sign, when there is one, stays).
//
// The AR controller's callback comes on an engine queue and moves to the main thread first, holding the
// controller weakly; everything else runs there.
class ZLVARDestinationMarkerController : public ZLVARMarkerController, public ZLVARControllerDelegate {
public:
    // `arController`: the public AR controller to listen to; none takes the entry object's when
    // monitoring starts.
    explicit ZLVARDestinationMarkerController(
        std::shared_ptr<ZLVARPathConfiguration> configuration,
        std::shared_ptr<ZLVARControllerInterface> arController = nullptr);

    const std::shared_ptr<ZLVARPathConfiguration>& configuration() const { return _configuration; }

    // Listens to the AR controller (the screen removes it as a listener before it stops it), then
    // starts the timer.
    void startMonitoring() override;
    // The route's length: the sum of the straight distances between consecutive nodes (metres, 0 for
    // fewer than two nodes); none without a route.
    std::optional<float> distanceToMarker() override;
    void checkMarker() override;
    void updateMarker() override;

    bool respondsTo(Operation operation) const override;
    void onARControllerUpdatedPathSessionState(ZLVPathSessionState state) override;

private:
    const std::shared_ptr<ZLVARPathConfiguration> _configuration;
    const std::shared_ptr<ZLVARControllerInterface> _arController;
};
