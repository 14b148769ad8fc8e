// The joystick and its lists over the running library on the sample mall: one entry object per process,
// so these tests run in a program of their own and leave the library Off. The library's own queues run
// on their threads; the main thread is the test's (the main loop in test mode), and each wait for the
// library pumps that loop until what it waits for arrived, bounded by a time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/ZLVDebugPositionSimulator.h"
#include "api/ZLVGeofenceManagerDelegate.h"
#include "api/ZLVParams.h"
#include "api/Zelvor.h"
#include "api/ZelvorDebug.h"
#include "api/input/ZLVSensorDataSupplierInterface.h"
#include "api/managers/ZLVGeofenceManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVGeofence.h"
#include "api/model/ZLVGeofenceEvent.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/network/ZLVReachability.h"
#include "platform/ui/input/ZLVTouch.h"
#include "support/TempFolder.h"
#include "support/UIToolkitFixture.h"
#include "tools/dev-backend/DevelopmentBackend.h"
#include "ui/kit/ZLVGeofenceContentViewModel.h"
#include "ui/kit/ZLVJoystickView.h"
#include "ui/kit/ZLVJoystickViewController.h"

namespace {

// The same folder plays two parts: its content subfolder is what the backend serves, and the
// folder itself is the library's resources folder.
const std::string kMall = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
constexpr const char* kClient = "zelvor-joystick-test";
constexpr const char* kSecret = "joystick-test-secret";

// Collects each geofence event as "<title> <type>". The mutex lets events arrive on a library
// thread while the test's thread polls the list.
class GeofenceEvents : public ZLVGeofenceManagerDelegate {
public:
    void onGeofenceManagerGeofenceEvent(const std::shared_ptr<ZLVGeofenceEvent>& event) override {
        std::lock_guard lock(mutex);
        if (const auto geofence = event->geofence()) {
            titles.push_back(geofence->title() + " " + std::to_string(event->type()));
        }
    }
    // Returns a copy made under the lock, so the caller can go through it while further events are
    // added.
    std::vector<std::string> seen() const {
        std::lock_guard lock(mutex);
        return titles;
    }

    mutable std::mutex mutex;
    std::vector<std::string> titles;
};

class JoystickSampleMallTest : public UIToolkitFixture {
protected:
    // The backend and the files folder are made once and serve all tests of the suite, while the
    // library is started and stopped around each test.
    static void SetUpTestSuite() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
        folder = std::make_unique<TempFolder>();
        DevelopmentBackend::Options served;
        served.contentFolder = kMall + "/content";
        served.clientId = kClient;
        served.clientSecret = kSecret;
        backend = std::make_unique<DevelopmentBackend>(served);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;
    }
    static void TearDownTestSuite() {
        Zelvor::shared()->sensorDataSupplier()->stop();
        backend.reset();
    }
    void SetUp() override {
        UIToolkitFixture::SetUp();
        // Set before the start, so the library finds a network from its first request on.
        ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);
        startRunning();
    }
    void TearDown() override {
        // The joystick goes first, while the library it works with is still running. The Off state
        // checked at the end is what lets the next test start the same shared object again.
        joystick.reset();
        Zelvor::shared()->stop();
        UIToolkitFixture::TearDown();
        ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
    }

    void startRunning() {
        auto params = std::make_shared<ZLVParams>();
        params->setEnvironment(4);
        params->setInternalFilesPath(folder->file("files"));
        params->setResourcesFolder(kMall);
        // The address is taken from the running backend, which is why the suite starts it before
        // any test starts the library.
        params->setBaseUrl(backend->baseUrl());
        params->setClientIdentifier(kClient);
        params->setClientSecret(kSecret);
        params->setProxyUrl(std::nullopt);
        Zelvor::shared()->startWithParams(params, nullptr);
        ASSERT_TRUE(pumpUntil([] { return Zelvor::shared()->state() == ZelvorStateRunning; }));
        // Running does not yet mean that the content has arrived, so the sites are awaited
        // separately. The manager is checked before it is asked for them.
        ASSERT_TRUE(pumpUntil([] {
            const auto sites = Zelvor::shared()->siteManager();
            return sites && !sites->sites().empty();
        }));
    }
    // Pumps the main loop until `done` holds, at most 60 s of real time.
    bool pumpUntil(const std::function<bool()>& done) {
        // The limit uses the real clock, since the library's threads work in real time and not on
        // the loop's test clock.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            loop->runUntilIdle();
            std::unique_lock lock(idle);
            // A pause of up to 2 ms between rounds gives the library's threads time to hand more
            // work to the main loop.
            wake.wait_for(lock, std::chrono::milliseconds(2));
        }
        return true;
    }
    // Finds a level of the first site's first building by its index, not by its place in the list;
    // null when no level has that index.
    std::shared_ptr<ZLVLevel> mallLevel(int32_t index) {
        const auto site = Zelvor::shared()->siteManager()->sites().at(0);
        for (const auto& level : site->buildings().at(0)->levels()) {
            if (level->index() == index) {
                return level;
            }
        }
        return nullptr;
    }

    static inline std::unique_ptr<TempFolder> folder;
    static inline std::unique_ptr<DevelopmentBackend> backend;
    std::mutex idle;
    std::condition_variable wake;
    std::shared_ptr<ZLVJoystickViewController> joystick;
};

TEST_F(JoystickSampleMallTest, MovingTheStickMovesThePublishedPositionNorthEast) {
    const auto simulator = Zelvor::shared()->zelvorDebug()->positionSimulator();
    simulator->setLevel(mallLevel(0));
    joystick = std::make_shared<ZLVJoystickViewController>(false);
    joystick->loadViewIfNeeded();
    joystick->controlButtonTapped(ZLVJoystickViewController::reset);
    const auto positions = Zelvor::shared()->positionManager();
    // The start is read only once a valid position has been published, so the later comparison
    // begins from a settled state.
    ASSERT_TRUE(pumpUntil([&] {
        const auto location = positions->currentCalculatedLocation();
        return location && location->isValid();
    }));
    const ZLVCoordinate start = simulator->coordinate();

    const auto stick = joystick->joystickView();
    // View coordinates grow to the right and downward, so x 1000 and y -1000 point up and to the
    // right: north-east, where both latitude and longitude must grow.
    auto finger = std::make_shared<ZLVTouch>(*stick, ZLVPoint{1000, -1000});
    stick->touchesBegan({finger});
    // The finger is held for one second of the loop's clock, which is what makes the simulated
    // position travel.
    loop->advance(1.0);
    finger->setPhase(ZLVTouch::Phase::ended);
    stick->touchesEnded({finger});
    // Read after the finger is lifted, so the coordinate has stopped changing and the published
    // location can be expected to equal it exactly.
    const ZLVCoordinate moved = simulator->coordinate();
    EXPECT_GT(moved.latitude, start.latitude);
    EXPECT_GT(moved.longitude, start.longitude);
    ASSERT_TRUE(pumpUntil([&] {
        const auto location = positions->currentCalculatedLocation();
        return location && location->coordinate() == moved;
    }));
}

TEST_F(JoystickSampleMallTest, AGeofenceRowsEnterReachesAGeofenceListener) {
    const auto listener = std::make_shared<GeofenceEvents>();
    // Registered before the row is tapped, or the event could pass unseen.
    Zelvor::shared()->geofenceManager()->addListener(listener);
    const auto site = Zelvor::shared()->siteManager()->sites().at(0);
    const auto model = ZLVGeofenceContentViewModel::initWithSite(site);
    // Stops the test here if the list is empty, as front() below needs at least one geofence.
    ASSERT_FALSE(model->levelGeofences().empty());
    const auto debug = Zelvor::shared()->zelvorDebug();
    model->setLevelGeofenceTapHandler([debug](const std::shared_ptr<ZLVGeofence>& geofence, bool isEntry) {
        if (isEntry) {
            debug->simulateEnterEventForGeofence(geofence);
        }
    });
    // Global geofences come first with two rows each, entry before exit. With 3 of them, rows 0 to
    // 5 are theirs and row 6 is the entry of the first level geofence.
    const size_t firstLevelEntry = 2 * model->globalGeofences().size();
    const std::string title = model->levelGeofences().front()->title();
    EXPECT_FALSE(model->itemTapHandler()(firstLevelEntry));
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& seen : listener->seen()) {
            // Matches the start of the recorded text only, since the event's type follows the
            // title.
            if (seen.rfind(title, 0) == 0) {
                return true;
            }
        }
        return false;
    })) << title;
    // Simulations are stopped before the listener is removed, so neither carries over into the
    // next test.
    debug->stopAllSimulations();
    Zelvor::shared()->geofenceManager()->removeListener(listener);
}

} // namespace
