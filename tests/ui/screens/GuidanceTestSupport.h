#pragma once

// What the guidance screens' tests build: a destination marker, routes of a given travel time, live
// directions and a path session that has not started.

#include <memory>
#include <optional>
#include <string>

#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVPath.h"
#include "engine/model/__ZLVLiveDirection.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathDirection.h"
#include "engine/routing/__ZLVPathSession.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLVMapViewMarker.h"

namespace guidance_test {

// The view assets of the source tree for a test's life: declared before the views, so their images load.
struct SourceViewAssets {
    SourceViewAssets() { ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources"); }
    ~SourceViewAssets() { ZLVViewAssets::setBundlePath(std::nullopt); }
    SourceViewAssets(const SourceViewAssets&) = delete;
    SourceViewAssets& operator=(const SourceViewAssets&) = delete;
};

// A destination with a title or none.
class Marker final : public ZLVMapViewMarker {
public:
    explicit Marker(std::optional<std::string> text) : _text(std::move(text)) {}
    std::optional<std::string> text() const override { return _text; }
    std::string identifier() const override { return "marker"; }
    ZLVLocationCoordinate2D coordinate() const override { return {}; }
    std::optional<ZLVMapViewLevel> mapLevel() const override { return std::nullopt; }

private:
    std::optional<std::string> _text;
};

// A route of `seconds` of travel and `meters` of walking, without nodes.
inline std::shared_ptr<ZLVPath> route(double seconds, double meters = 100.0) {
    auto record = std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>());
    record->setTravelTime(seconds);
    record->setWalkingDistance(meters);
    return ZLVPath::initWithPath(record);
}

// `transition`: the portal's node type text ("ramp-node"), empty for none.
inline std::shared_ptr<ZLVLiveDirection> direction(int32_t type, const std::string& message,
                                                   int32_t messageType, bool shouldDisplayDistance,
                                                   double meters, const std::string& transition = "") {
    return ZLVLiveDirection::initWithLiveDirection(std::make_shared<__ZLVLiveDirection>(
        type, message, messageType, shouldDisplayDistance, transition, meters, meters, __ZLVPathDirection()));
}

// A session over a route of `seconds`, never stepped (no pathfinder).
inline std::shared_ptr<ZLVPathSession> idleSession(double seconds = 120.0) {
    return ZLVPathSession::initWithCpp(std::make_shared<__ZLVPathSession>(
        nullptr, route(seconds)->cppPath(), __ZLVPathSession::Configurations{}, nullptr));
}

// The toolkit with the source tree's view assets and a shown window whose root view controller the
// screens are put in. Subclasses release their views in TearDown before calling this one's.
class ScreenFixture : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
    }
    void TearDown() override {
        root.reset();
        UIToolkitFixture::TearDown();
    }

    SourceViewAssets assets;
    std::shared_ptr<ZLVViewController> root = std::make_shared<ZLVViewController>();
};

} // namespace guidance_test
