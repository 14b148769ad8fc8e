// One calculated location from the position facade into the map widget, beside the facade's delivery
// alone. Each iteration sends a batch of locations (1, 64) on the sample mall's level F1, alternating
// between two beacons' points so that every one moves the pin; items_per_second is locations per second.
//   LocationEvents_MainHopAndFourSteps: the position manager's advertiser calls the facade's listener
//                                       wrapper (conversion to the public model) whose delegate is the
//                                       widget's location events handler; the handler posts each location
//                                       to the main loop (program mode, its own thread), which applies the
//                                       tracking-mode, level, pin and level-selector steps to a widget
//                                       shown on F1 in location tracking. The batch ends when a marker
//                                       posted behind it has run on the main thread (so one extra post per
//                                       batch, which the batch of 64 spreads thin).
//   LocationEvents_FourStepsOnMain:     the four steps alone on the main thread, with the same locations
//                                       already in the public model: the cost of the steps without the
//                                       conversion and the hop of each location (the batch reaches the
//                                       main thread in one synchronous post).
//   Reference_FacadeDeliveryAlone:      the same advertiser, wrapper and conversion, to a delegate that
//                                       only reads the location.
// The widget is made while the library is Off (nothing else publishes locations meanwhile).
#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/ZLVPositionManagerDelegate.h"
#include "api/managers/__ZLVPositionManagerListenerWrapper.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/views/ZLVUIRecorder.h"
#include "platform/ui/views/ZLVWindow.h"
#include "tests/ui/widget/LevelSelectorTestSupport.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLVMapTrackingMode.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVLocationEventsHandler.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kLevelIndex = 1; // F1

// Two engine locations on the level: the points of its first two mapped beacons, inside the building.
std::vector<__ZLVCalculatedLocation> benchLocations(const ZLVLevel& level) {
    const auto building = level.building();
    std::vector<__ZLVCalculatedLocation> locations;
    for (const auto& beacon : sample_mall::beacons()) {
        if (beacon.location.getLevelIndex() != level.index() || locations.size() == 2) {
            continue;
        }
        locations.emplace_back(
            __ZLVLocation(beacon.location.getGeoPoint(), building->site()->cppSite(), building->cppBuilding(),
                          level.cppLevel()),
            __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
            __ZLVCalculatedLocation::Accuracy(2.5),
            __ZLVCalculatedLocation::Heading(0.75 + 0.5 * static_cast<double>(locations.size())),
            __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High);
    }
    return locations;
}

// The sample mall's level F1 (the public model over the content's records); none without its two points.
std::shared_ptr<ZLVLevel> benchLevel() {
    for (const auto& level : level_selector_support::sampleMallLevels()) {
        if (level->index() == kLevelIndex && benchLocations(*level).size() == 2) {
            return level;
        }
    }
    return nullptr;
}

// The facade's delegate in the widget's place: hands every location to the handler, as the handler's
// own registration with the position manager does.
class HandlerDelegate : public ZLVPositionManagerDelegate {
public:
    explicit HandlerDelegate(std::shared_ptr<ZLVLocationEventsHandler> handler)
        : _handler(std::move(handler)) {}
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) override {
        _handler->onPositionManagerCalculatedLocation(location);
    }

private:
    const std::shared_ptr<ZLVLocationEventsHandler> _handler;
};

class ReadingDelegate : public ZLVPositionManagerDelegate {
public:
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) override {
        accuracySum += location->accuracy();
    }
    double accuracySum = 0;
};

// The position facade's delivery as the position manager makes it: its advertiser calls the facade's
// listener wrapper, which converts each location to the public model for `delegate`. The wrapper keeps
// the delegate weakly, as the facade keeps its listeners: held here.
class FacadeDelivery {
public:
    FacadeDelivery(std::shared_ptr<ZLVPositionManagerDelegate> delegate, const ZLVLevel& level)
        : _delegate(std::move(delegate)),
          _wrapper(std::make_shared<__ZLVPositionManagerListenerWrapper>(_delegate)),
          _locations(benchLocations(level)) {
        _advertiser.addListener(_wrapper, nullptr);
    }

    // Delivers `count` locations, alternating between the level's two points.
    void deliver(int64_t count) {
        for (int64_t i = 0; i < count; ++i) {
            const __ZLVCalculatedLocation& location = _locations[_next++ % _locations.size()];
            _advertiser.advertiseToAllListenersDirectly(
                [&location](const std::shared_ptr<__ZLVPositionManagerListener>& listener) {
                    listener->onPositionManagerCalculatedLocation(location);
                });
        }
    }

private:
    const std::shared_ptr<ZLVPositionManagerDelegate> _delegate;
    const std::shared_ptr<__ZLVPositionManagerListenerWrapper> _wrapper;
    const std::vector<__ZLVCalculatedLocation> _locations;
    __ZLVAdvertiser<__ZLVPositionManagerListener> _advertiser;
    size_t _next = 0;
};

// The main loop on its own thread with the widget shown on F1 in location tracking, in a phone-sized
// window; made and released on the main thread.
class ShownWidget {
public:
    ShownWidget() : loop(ZLVMainLoop::makeForProgram()) {
        ZLVMainLoop::install(loop);
        loop->start();
        loop->runSync([this] {
            ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
            level = benchLevel();
            if (!level) {
                return;
            }
            window = std::make_shared<ZLVWindow>(ZLVRect{0.0, 0.0, 390.0, 844.0});
            widget = ZLVMapWidgetViewController::initWithConfiguration(
                ZLVMapWidgetConfiguration::defaultConfiguration());
            widget->setBuilding(level->building());
            widget->setSite(level->building()->site());
            window->setRootViewController(widget);
            window->makeKeyAndVisible();
            window->layoutIfNeeded();
            if (!widget->locationEventsHandler()) {
                widget->setLocationEventsHandler(ZLVLocationEventsHandler::initWithMapWidget(widget));
            }
            handler = widget->locationEventsHandler();
            // Shown as it is, without the fitting zoom (the site geometry comes with a running library).
            widget->mapViewController()->setLevel(level);
            // The first location is heard as outside (the widget of a library that is Off is still
            // loading); tracking switched on afterwards makes every later one take all four steps.
            handler->handleLocationUpdate(
                ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
                    benchLocations(*level).front()));
            widget->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
        });
    }
    ~ShownWidget() {
        loop->runSync([this] {
            handler.reset();
            widget.reset();
            window.reset();
            ZLVUIRecorder::shared().clear();
            ZLVViewAssets::setBundlePath(std::nullopt);
        });
        loop->stop();
        ZLVMainLoop::install(nullptr);
    }
    ShownWidget(const ShownWidget&) = delete;
    ShownWidget& operator=(const ShownWidget&) = delete;

    // Whether the widget still tracks the user on F1 with the pin shown and the selector on F1: each
    // location took the four steps to their ends. Main thread.
    bool tracksOnTheLevel() const {
        const auto selected = widget->levelSelectorViewController()
                                  ? widget->levelSelectorViewController()->selectedLevel()
                                  : nullptr;
        return widget->mapTrackingMode() == ZLVMapTrackingMode::locationTracking &&
               handler->currentDisplayingLocation() && selected && selected->index() == kLevelIndex;
    }

    // Waits, spinning, until the work posted before it has run on the main thread. The toolkit's
    // recorder keeps every call: emptied there too, as the steps alone empty it after each batch.
    void drain() {
        std::atomic<bool> ran{false};
        loop->post([&ran] {
            ZLVUIRecorder::shared().clear();
            ran.store(true, std::memory_order_release);
        });
        while (!ran.load(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }

    const std::shared_ptr<ZLVMainLoop> loop;
    std::shared_ptr<ZLVLevel> level;
    std::shared_ptr<ZLVWindow> window;
    std::shared_ptr<ZLVMapWidgetViewController> widget;
    std::shared_ptr<ZLVLocationEventsHandler> handler;
};

void reportUnlessTracking(benchmark::State& state, ShownWidget& shown) {
    shown.loop->runSync([&] {
        if (!shown.tracksOnTheLevel()) {
            state.SkipWithError("the widget did not follow the locations on F1 through the four steps");
        }
    });
}

void BM_LocationEvents_MainHopAndFourSteps(benchmark::State& state) {
    const int64_t batch = state.range(0);
    ShownWidget shown;
    if (!shown.handler) {
        state.SkipWithError("no widget with a location events handler on the sample mall's F1");
        return;
    }
    FacadeDelivery facade(std::make_shared<HandlerDelegate>(shown.handler), *shown.level);
    for (auto _ : state) {
        facade.deliver(batch);
        shown.drain();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    reportUnlessTracking(state, shown);
}
BENCHMARK(BM_LocationEvents_MainHopAndFourSteps)->Arg(1)->Arg(64)->UseRealTime();

void BM_LocationEvents_FourStepsOnMain(benchmark::State& state) {
    const int64_t batch = state.range(0);
    ShownWidget shown;
    if (!shown.handler) {
        state.SkipWithError("no widget with a location events handler on the sample mall's F1");
        return;
    }
    std::vector<std::shared_ptr<ZLVCalculatedLocation>> locations;
    for (const auto& location : benchLocations(*shown.level)) {
        locations.push_back(
            ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
                location));
    }
    size_t next = 0;
    for (auto _ : state) {
        shown.loop->runSync([&] {
            for (int64_t i = 0; i < batch; ++i) {
                shown.handler->handleLocationUpdate(locations[next++ % locations.size()]);
            }
            ZLVUIRecorder::shared().clear();
        });
    }
    state.SetItemsProcessed(state.iterations() * batch);
    reportUnlessTracking(state, shown);
}
BENCHMARK(BM_LocationEvents_FourStepsOnMain)->Arg(1)->Arg(64)->UseRealTime();

void BM_Reference_FacadeDeliveryAlone(benchmark::State& state) {
    const int64_t batch = state.range(0);
    const auto level = benchLevel();
    if (!level) {
        state.SkipWithError("the sample mall has no level F1");
        return;
    }
    const auto delegate = std::make_shared<ReadingDelegate>();
    FacadeDelivery facade(delegate, *level);
    for (auto _ : state) {
        facade.deliver(batch);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    if (delegate->accuracySum == 0) {
        state.SkipWithError("the delegate was never called");
    }
}
BENCHMARK(BM_Reference_FacadeDeliveryAlone)->Arg(1)->Arg(64)->UseRealTime();

} // namespace
