// The path handler over the real path and position facades routing on the sample mall: a route between
// two shops on different levels, and the time-out while the mall's graph is withheld.
#include "ui/widget/ZLVPathHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/ZLVGraphManagerDelegate.h"
#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/managers/ZLVGraphManagerInterface.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathNode.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVPathManager.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "support/TestWatchdog.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/kit/ZLVPopupConfiguration.h"

namespace {

const sample_mall::Routing& mallRouting() {
    static const sample_mall::Routing mall = sample_mall::routing();
    return mall;
}

// The engine path manager with the mall's pathfinder, or none while the graph is withheld.
class MallPathManager : public __ZLVPathManager {
public:
    MallPathManager(std::shared_ptr<sample_mall::Buildings> sites,
                    std::weak_ptr<__ZLVPositionManager> positions)
        : __ZLVPathManager(nullptr, sites, nullptr, nullptr, std::move(positions)), _sites(std::move(sites)) {
    }

    void withhold(bool on) {
        std::lock_guard lock(_mutex);
        _withheld = on;
    }

protected:
    std::shared_ptr<__ZLVPathfinder> createPathfinder(int32_t siteId) override {
        {
            std::lock_guard lock(_mutex);
            if (_withheld || siteId != sample_mall::kSiteId) {
                return nullptr;
            }
        }
        const sample_mall::Routing& mall = mallRouting();
        return std::make_shared<__ZLVPathfinder>(mall.graph, mall.obstacles, mall.configurations,
                                                 __ZLVPathfindingMode::All, _sites);
    }

private:
    std::shared_ptr<sample_mall::Buildings> _sites;
    std::mutex _mutex; // guards _withheld
    bool _withheld = false;
};

// The mall's graph present or not, as the graph facade answers it.
class MallGraph final : public ZLVGraphManagerInterface {
public:
    void addListener(const std::shared_ptr<ZLVGraphManagerDelegate>& listener) override {
        ++listeners;
        (void)listener;
    }
    void removeListener(const std::shared_ptr<ZLVGraphManagerDelegate>&) override { --listeners; }
    bool hasContentForSite(int32_t site) const override { return present && site == sample_mall::kSiteId; }

    bool present = true;
    int listeners = 0;
};

class PathHandlerSampleMallTest : public TestModeMainLoop {
protected:
    static void SetUpTestSuite() { mallRouting(); }
    void SetUp() override {
        TestModeMainLoop::SetUp();
        pathManager->start();
    }
    void TearDown() override {
        pathManager->stop();
        positionManager->stop();
        positionManager->stopQueue();
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        TestModeMainLoop::TearDown();
    }

    // Two shops on different levels, in file order.
    std::pair<__ZLVLocation, __ZLVLocation> shopsOnTwoLevels() const {
        std::optional<__ZLVLocation> first;
        for (const __ZLVPoi& poi : mallRouting().pois) {
            if (poi.getTypeCode() != "shop") {
                continue;
            }
            if (!first) {
                first = poi.getLocation();
            } else if (poi.getLocation().getLevelIndex() != first->getLevelIndex()) {
                return {*first, poi.getLocation()};
            }
        }
        ADD_FAILURE() << "the mall has no shops on two levels";
        return {};
    }

    void userAt(const __ZLVLocation& location) {
        positions->processExternalCalculatedLocation(
            ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
                __ZLVCalculatedLocation(
                    location, __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
                    __ZLVCalculatedLocation::Accuracy(2.0), __ZLVCalculatedLocation::Heading(ZLV::kUnsetReal),
                    __ZLVCalculatedLocation::HeadingAccuracy(ZLV::kUnsetReal),
                    __ZLVHeadingAccuracyClass::Low)));
        positionManager->getQueue()->dispatchSync([] {});
        pathManager->getQueue()->dispatchSync([] {});
    }

    // A shop as a destination, holding the mall's site as content-read places do.
    static std::shared_ptr<ZLVLocation> destinationAt(__ZLVLocation location) {
        location.setSite(mallRouting().site);
        return ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(location));
    }

    // Waits for the answer by pumping the loop; the search itself runs on the path manager's queue.
    void pumpUntil(const bool& answered) {
        for (int round = 0; round < 1000 && !answered; ++round) {
            loop->runUntilIdle();
        }
    }

    TestWatchdog watchdog{std::chrono::seconds(120)};
    std::shared_ptr<sample_mall::Buildings> sites =
        std::make_shared<sample_mall::Buildings>(mallRouting().site);
    std::shared_ptr<__ZLVPositionManager> positionManager = std::make_shared<__ZLVPositionManager>(
        std::weak_ptr<__ZLVLocationDataSupplier>(), std::weak_ptr<__ZLVSensorDataSupplier>(), nullptr,
        nullptr, nullptr, nullptr, nullptr);
    std::shared_ptr<MallPathManager> pathManager = std::make_shared<MallPathManager>(sites, positionManager);
    std::shared_ptr<ZLVPathManager> paths = ZLVPathManager::initWithCpp(pathManager);
    std::shared_ptr<ZLVPositionManager> positions = ZLVPositionManager::initWithCpp(positionManager);
    std::shared_ptr<MallGraph> graph = std::make_shared<MallGraph>();
};

TEST_F(PathHandlerSampleMallTest, ARouteBetweenShopsOnTwoLevels) {
    const auto [from, to] = shopsOnTwoLevels();
    userAt(from);
    const auto handler = ZLVPathHandler::make(destinationAt(to), positions, graph, paths);
    ASSERT_TRUE(handler);
    bool answered = false;
    std::shared_ptr<ZLVPath> path;
    std::shared_ptr<ZLVPopupConfiguration> popup;
    handler->calculatePath([&](auto p, auto c) {
        answered = true;
        path = p;
        popup = c;
    });
    pumpUntil(answered);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(path) << (popup && popup->title ? *popup->title : "");
    EXPECT_FALSE(popup);
    // The route changes level and ends at the shop.
    std::set<int32_t> levels;
    for (const auto& node : path->nodes()) {
        levels.insert(node->location()->cppLocation()->getLevelIndex());
    }
    EXPECT_TRUE(levels.contains(from.getLevelIndex()));
    EXPECT_TRUE(levels.contains(to.getLevelIndex()));
    EXPECT_EQ(graph->listeners, 0);
}

TEST_F(PathHandlerSampleMallTest, AGraphWithheldForThirtySecondsGivesNoPath) {
    const auto [from, to] = shopsOnTwoLevels();
    pathManager->withhold(true);
    graph->present = false;
    userAt(from);
    const auto handler = ZLVPathHandler::make(destinationAt(to), positions, graph, paths);
    ASSERT_TRUE(handler);
    bool answered = false;
    std::shared_ptr<ZLVPath> path;
    std::shared_ptr<ZLVPopupConfiguration> popup;
    handler->calculatePath([&](auto p, auto c) {
        answered = true;
        path = p;
        popup = c;
    });
    loop->advance(29);
    EXPECT_FALSE(answered);
    loop->advance(1);
    pumpUntil(answered);
    ASSERT_TRUE(answered);
    EXPECT_FALSE(path);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title, ZLVPredefinedPopup(ZLVPredefinedPopup::noPathError).configuration()->title);
    EXPECT_EQ(graph->listeners, 0);
}

} // namespace
