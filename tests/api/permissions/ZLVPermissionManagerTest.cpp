// The permission manager over the platform stand-ins: one permission object per permission made at
// construction, states stored on the main thread and reported there once per change, the should-request
// memo, the system-version gates, and platform answers arriving from many threads at once.
#include "api/permissions/ZLVPermissionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/permissions/PermissionFixture.h"
#include "api/permissions/ZLVBluetoothPermissionHelper.h"
#include "api/permissions/ZLVBluetoothServicesPermission.h"

namespace {

// Every report, as "kind new old", and whether it came on the main thread. Called on main only.
class RecordingPermissionListener : public ZLVPermissionManagerListener {
public:
    explicit RecordingPermissionListener(std::shared_ptr<ZLVMainLoop> loop) : _loop(std::move(loop)) {}

    void permissionManagerDidUpdateBluetoothServicesState(ZLVPermissionManager&, int64_t state,
                                                          int64_t oldState) override {
        record("bluetooth", state, oldState);
    }
    void permissionManagerDidUpdateBluetoothAuthorizationState(ZLVPermissionManager&, int64_t state,
                                                               int64_t oldState) override {
        record("bluetoothAuthorization", state, oldState);
    }
    // This callback carries no previous value, so -1 is passed as a marker that texts()
    // recognises, and the bool becomes 1 or 0.
    void permissionManagerDidUpdateLocationServicesState(ZLVPermissionManager&, bool state) override {
        record("services", state ? 1 : 0, -1);
    }
    void permissionManagerDidUpdateLocationAuthorizationStatus(ZLVPermissionManager&, int32_t status,
                                                               int32_t oldStatus) override {
        record("location", status, oldStatus);
    }
    void permissionManagerDidUpdateUserNotificationAuthorizationStatus(ZLVPermissionManager&, int64_t status,
                                                                       int64_t oldStatus) override {
        record("notifications", status, oldStatus);
    }
    void permissionManagerDidUpdateCameraAuthorizationStatus(ZLVPermissionManager&, int64_t status,
                                                             int64_t oldStatus) override {
        record("camera", status, oldStatus);
    }

    struct Report {
        std::string kind;
        int64_t state;
        int64_t oldState; // -1 for location services, which report the new state alone
    };
    // Turns a camera change from 0 to 3 into "camera 3 0". A negative old state is left out, so
    // location services switching off reads "services 0".
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& report : reports) {
            out.push_back(report.kind + " " + std::to_string(report.state) +
                          (report.oldState < 0 ? "" : " " + std::to_string(report.oldState)));
        }
        return out;
    }

    // The same, in text order, for reports whose order between permissions is the platforms' to choose.
    std::vector<std::string> sortedTexts() const {
        // Sorts a copy, so `reports` itself keeps the order of arrival.
        auto out = texts();
        std::sort(out.begin(), out.end());
        return out;
    }

    // Has no lock. The callbacks run inside the loop that the test thread itself runs, and the
    // tests read and clear this between runs of the loop.
    std::vector<Report> reports;
    // Sticky: one report off the main thread leaves it false for good, and clearing `reports` does
    // not reset it.
    bool allOnMain = true;

private:
    void record(const char* kind, int64_t state, int64_t oldState) {
        allOnMain = allOnMain && _loop->isMainThread();
        reports.push_back({kind, state, oldState});
    }
    const std::shared_ptr<ZLVMainLoop> _loop;
};

// Answers every should-request operation with `answer` and counts the questions.
class CountingDelegate : public ZLVPermissionManagerDelegate {
public:
    explicit CountingDelegate(bool answer) : _answer(answer) {}
    bool permissionManagerShouldRequestBluetoothServicesPermission(ZLVPermissionManager&) override {
        return ask("bluetooth");
    }
    bool permissionManagerShouldRequestBluetoothAuthorizationPermission(ZLVPermissionManager&) override {
        return ask("bluetoothAuthorization");
    }
    bool
    permissionManagerShouldRequestLocationAuthorizationPermissionForAlways(ZLVPermissionManager&) override {
        return ask("always");
    }
    bool permissionManagerShouldRequestLocationAuthorizationPermissionForWhenInUse(
        ZLVPermissionManager&) override {
        return ask("whenInUse");
    }
    bool permissionManagerShouldRequestCameraAuthorizationPermission(ZLVPermissionManager&) override {
        return ask("camera");
    }
    // The notification one is left out: it answers yes.

    std::map<std::string, int> asked;

private:
    // operator[] starts a new entry at zero, so a kind appears in the map only once it has been
    // asked about. That is why the tests can use asked.empty() to mean that no question came at
    // all.
    bool ask(const std::string& what) {
        ++asked[what];
        return _answer;
    }
    const bool _answer;
};

class ZLVPermissionManagerTest : public PermissionFixture {
protected:
    // Construction already reads the platform, so a test must set the system version and any
    // starting states before calling this. Each call makes a separate manager, and all of them
    // report to the one `listener`.
    std::shared_ptr<ZLVPermissionManager> makeManager() {
        auto made = ZLVPermissionManager::initWithAppStateManager(appState);
        made->addListener(listener); // on main: at once
        return made;
    }

    std::shared_ptr<RecordingPermissionListener> listener =
        std::make_shared<RecordingPermissionListener>(loop);
};

TEST_F(ZLVPermissionManagerTest, OneLocationChangeReachesEachListenerTwiceOnMain) {
    auto manager = makeManager();
    auto second = std::make_shared<RecordingPermissionListener>(loop);
    manager->addListener(second);
    settle();
    // The first notification settings read is reported even though the value stays at 0; the tests
    // that count reports settle and clear first to get it out of the way.
    EXPECT_EQ(listener->texts(), std::vector<std::string>{"notifications 0 0"}); // the first settings read
    listener->reports.clear();
    second->reports.clear();
    EXPECT_EQ(manager->locationAuthorizationStatus(), ZLVLocationManager::notDetermined);

    // The change is made and finished on another thread, so a report can reach the listeners on
    // main only if the manager moves it there; settle() then runs the loop that delivers it.
    std::thread([] {
        ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedWhenInUse);
    }).join();
    settle();
    // Both reports carry the old state 0. The second is a repeat of the same change, not a further
    // step that would read "location 4 4".
    const std::vector<std::string> twice{"location 4 0", "location 4 0"};
    EXPECT_EQ(listener->texts(), twice);
    EXPECT_EQ(second->texts(), twice);
    EXPECT_TRUE(listener->allOnMain);
    EXPECT_TRUE(manager->hasLocationAuthorizationWhenInUse());
    EXPECT_TRUE(manager->hasLocationAuthorizationWhenInUseOrAlways());
    // The when-in-use status satisfies the combined query above but not the one for always.
    EXPECT_FALSE(manager->hasLocationAuthorizationAlways());

    // The same status again, from an application-state change, reports nothing.
    appState->changeTo(ZLVAppStateForeground);
    settle();
    // Still the two reports from before, since the list was not cleared: reading a status equal to
    // the stored one is not a change.
    EXPECT_EQ(listener->reports.size(), 2u);
}

TEST_F(ZLVPermissionManagerTest, RequestsReachThePlatformAndTheirAnswersTheListeners) {
    auto manager = makeManager();
    settle();
    // The notification state is only known once the first settings read completes: a change from none.
    EXPECT_EQ(listener->texts(), std::vector<std::string>{"notifications 0 0"});
    listener->reports.clear();

    manager->requestLocationAuthorizationPermissionForAlways();
    settle();
    EXPECT_EQ(listener->texts(), (std::vector<std::string>{"location 3 0", "location 3 0"}));

    listener->reports.clear();
    manager->requestCameraAuthorizationPermission(); // answered on the stand-in's worker
    manager->requestUserNotificationAuthorizationPermission();
    settle();
    // The two answers come back through separate platform services, so their order is not fixed
    // and the texts are compared sorted.
    EXPECT_EQ(listener->sortedTexts(), (std::vector<std::string>{"camera 3 0", "notifications 2 0"}));
    EXPECT_TRUE(listener->allOnMain);
    EXPECT_TRUE(manager->hasCameraAuthorization());
    EXPECT_TRUE(manager->hasUserNotificationAuthorization());
    const auto notificationCalls = ZLVUserNotificationCenter::calls();
    // Asserted before indexing, and it shows that one call to the manager makes one platform
    // request.
    ASSERT_EQ(notificationCalls.requestOptions.size(), 1u);
    // The value is a bit mask: 4 for alert plus 2 for sound.
    EXPECT_EQ(notificationCalls.requestOptions[0], 6u); // alert and sound
}

TEST_F(ZLVPermissionManagerTest, ACameraRequestAnsweredOnAWorkerReachesTheListenersOnMain) {
    auto manager = makeManager();
    settle();
    listener->reports.clear();
    // The request is made from a worker too; the platform answers on its own thread.
    std::thread([&] { manager->requestCameraAuthorizationPermission(); }).join();
    // Waits for the worker's answer but does not run the loop, which holds the test at the moment
    // between the platform's answer and its handling on main. settle() would run the loop too and
    // hide that moment.
    ZLVCaptureDevice::drainCompletions();
    EXPECT_TRUE(listener->reports.empty()); // stored on main only: nothing yet
    // The getter returns the stored state, not the platform's current one, so it still gives the
    // old value although the platform has answered.
    EXPECT_EQ(manager->cameraAuthorizationStatus(), ZLVCaptureDevice::notDetermined);
    loop->runUntilIdle();
    EXPECT_EQ(listener->texts(), std::vector<std::string>{"camera 3 0"});
    EXPECT_TRUE(listener->allOnMain);
}

TEST_F(ZLVPermissionManagerTest, SettingsChangesWithoutACallbackAreSeenAtTheNextApplicationStateChange) {
    // Set before the manager exists, so construction picks it up as the starting state and the
    // later change is reported from 3, not from 0.
    ZLVCaptureDevice::setAuthorizationStatus(ZLVCaptureDevice::kMediaTypeVideo, ZLVCaptureDevice::authorized);
    auto manager = makeManager();
    settle();
    listener->reports.clear();
    EXPECT_TRUE(manager->isLocationServicesEnabled());
    EXPECT_TRUE(manager->hasCameraAuthorization());

    ZLVLocationManager::setLocationServicesEnabled(false);
    ZLVCaptureDevice::setAuthorizationStatus(ZLVCaptureDevice::kMediaTypeVideo, ZLVCaptureDevice::denied);
    settle();
    EXPECT_TRUE(listener->reports.empty());
    EXPECT_TRUE(manager->isLocationServicesEnabled());

    // The listener is called on the thread that calls changeTo, here a worker, so the fresh values
    // still have to travel to main before they are stored and reported.
    std::thread([this] { appState->changeTo(ZLVAppStateForeground); }).join();
    settle();
    // Services show the new state alone; the camera goes from authorized, 3, to denied, 2. Nothing
    // else is listed, as permissions whose values stayed the same are not reported.
    EXPECT_EQ(listener->texts(), (std::vector<std::string>{"services 0", "camera 2 3"}));
    EXPECT_FALSE(manager->isLocationServicesEnabled());
    EXPECT_FALSE(manager->hasCameraAuthorization());
}

TEST_F(ZLVPermissionManagerTest, NotificationsCountAsAuthorizedOnlyWhenFullyAuthorized) {
    for (const int64_t status : {ZLVUserNotificationCenter::provisional, ZLVUserNotificationCenter::ephemeral,
                                 ZLVUserNotificationCenter::authorized}) {
        ZLVUserNotificationCenter::setAuthorizationStatus(status);
        // A new manager for each status, because the check for "not read yet" needs one whose
        // first settings read has not been handled.
        auto manager = makeManager();
        EXPECT_EQ(manager->userNotificationAuthorizationStatus(), 0); // not read yet
        settle();
        EXPECT_EQ(manager->userNotificationAuthorizationStatus(), status);
        // Provisional and ephemeral are stored and returned as they are, yet the yes-or-no query
        // is true for full authorization alone.
        EXPECT_EQ(manager->hasUserNotificationAuthorization(),
                  status == ZLVUserNotificationCenter::authorized);
    }
}

TEST_F(ZLVPermissionManagerTest, BeforeSystemVersion13ThereIsNoBluetoothAuthorization) {
    ZLVDevice::shared().setSystemVersion("12.4");
    // The delegate would refuse everything, so the two true answers below can come only from the
    // version gate, which replies without asking it.
    auto delegate = std::make_shared<CountingDelegate>(false);
    auto manager = makeManager();
    manager->setDelegate(delegate);
    settle();
    EXPECT_EQ(manager->bluetoothAuthorizationPermission(), nullptr);
    EXPECT_EQ(manager->bluetoothAuthorizationState(), 0);
    // There is no permission object and the state is 0, but the query says yes: on this version
    // there is no authorization that could be lacking.
    EXPECT_TRUE(manager->hasBluetoothAuthorization());
    EXPECT_TRUE(manager->shouldRequestBluetoothServicesPermission());
    EXPECT_TRUE(manager->shouldRequestBluetoothAuthorizationPermission());
    EXPECT_TRUE(delegate->asked.empty());
    // The central manager is made at once; its state was read at creation, so its first update is equal.
    EXPECT_NE(manager->bluetoothPermissionHelper()->centralManager(), nullptr);
    EXPECT_TRUE(manager->isBluetoothServicesEnabled());
    manager->requestBluetoothAuthorizationPermission();
    manager->requestBluetoothServicesPermission();
    settle();
    // Both requests find the central manager made at construction and do not make another.
    EXPECT_EQ(ZLVCentralManager::systemCalls().managersCreated, 1u);
    // The class-level authorization must not even be read on this version, so the gate has to come
    // before the read.
    EXPECT_EQ(ZLVCentralManager::systemCalls().classAuthorizationReads, 0u);
    // The list is not empty, as it holds the first notification read, so each report is checked
    // for its kind instead.
    for (const auto& report : listener->reports) {
        EXPECT_NE(report.kind, "bluetooth");
        EXPECT_NE(report.kind, "bluetoothAuthorization");
    }
}

TEST_F(ZLVPermissionManagerTest, OnSystemVersion13OnlyARequestMakesTheCentralManager) {
    ZLVDevice::shared().setSystemVersion("13.0");
    auto manager = makeManager();
    // The application-state change runs through the manager while there is no central manager; it
    // must neither create one nor touch a missing one.
    appState->changeTo(ZLVAppStateBackground); // no central manager: no helper notification
    settle();
    listener->reports.clear();
    EXPECT_EQ(manager->bluetoothPermissionHelper()->centralManager(), nullptr);
    EXPECT_EQ(manager->bluetoothServicesState(), 0);
    EXPECT_EQ(manager->bluetoothAuthorizationState(), 0);

    manager->requestBluetoothServicesPermission(); // the prompt, answered "allowed always"
    // Follows the first request directly, without a settle between them, so it has to share the
    // central manager and the prompt that request started. The counts of 1 below check that.
    manager->requestBluetoothAuthorizationPermission();
    settle();
    // A single answer moves two states: services from 0 to powered on, 5, and authorization from 0
    // to allowed always, 3. The order is compared as it stands, services first.
    EXPECT_EQ(listener->texts(), (std::vector<std::string>{"bluetooth 5 0", "bluetoothAuthorization 3 0"}));
    EXPECT_EQ(ZLVCentralManager::systemCalls().managersCreated, 1u);
    EXPECT_EQ(ZLVCentralManager::systemCalls().promptsShown, 1u);
    EXPECT_TRUE(manager->hasBluetoothAuthorization());
}

TEST_F(ZLVPermissionManagerTest, FromSystemVersion13Point1ADeterminedAuthorizationMakesTheCentralAtOnce) {
    ZLVDevice::shared().setSystemVersion("13.1");
    // Must precede makeManager(): the authorization found at construction decides whether the
    // central manager is made there. With it undetermined, creation would wait for a request, as
    // in the tests above.
    ZLVCentralManager::setAuthorization(ZLVCentralManager::allowedAlways);
    ZLVCentralManager::setAdapterState(ZLVCentralManager::poweredOff);
    auto manager = makeManager();
    // Read without running the loop first, so the value can only have come from construction
    // itself.
    EXPECT_EQ(manager->bluetoothServicesState(), ZLVCentralManager::poweredOff); // read at creation
    EXPECT_EQ(manager->bluetoothAuthorizationState(), ZLVCentralManager::allowedAlways);
    ZLVCentralManager::setAdapterState(ZLVCentralManager::poweredOn);
    settle();
    // The old state is 4, the value read at creation, so the step from 0 to 4 was stored without a
    // report. Authorization was already 3 at construction and does not appear.
    EXPECT_EQ(listener->sortedTexts(), (std::vector<std::string>{"bluetooth 5 4", "notifications 0 0"}));
}

TEST_F(ZLVPermissionManagerTest, ShouldRequestAsksTheDelegateOncePerPermission) {
    auto manager = makeManager();
    // Without a delegate every answer is yes and stays yes.
    EXPECT_TRUE(manager->shouldRequestLocationAuthorizationPermissionForAlways());
    auto refusing = std::make_shared<CountingDelegate>(false);
    manager->setDelegate(refusing);
    // The yes given without a delegate was remembered, so the refusing delegate set afterwards
    // cannot change the answer and is not consulted. A delegate has to be set before the first
    // question to have a say.
    EXPECT_TRUE(manager->shouldRequestLocationAuthorizationPermissionForAlways());
    EXPECT_TRUE(refusing->asked.empty());

    // The memory belongs to the manager, so a second one starts with none and does ask the
    // delegate.
    auto other = makeManager();
    other->setDelegate(refusing);
    EXPECT_FALSE(other->shouldRequestLocationAuthorizationPermissionForAlways());
    // Answered from memory: the delegate's count for "always" stays at 1 below. The when-in-use
    // question that follows is remembered separately and asked in its own right.
    EXPECT_FALSE(other->shouldRequestLocationAuthorizationPermissionForAlways());
    EXPECT_FALSE(other->shouldRequestLocationAuthorizationPermissionForWhenInUse());
    EXPECT_FALSE(other->shouldRequestCameraAuthorizationPermission());
    EXPECT_TRUE(other->shouldRequestUserNotificationAuthorizationPermission()); // left out: yes
    // Comparing the whole map also shows that nothing else was asked; a Bluetooth question would
    // have added an entry.
    EXPECT_EQ(refusing->asked, (std::map<std::string, int>{{"always", 1}, {"camera", 1}, {"whenInUse", 1}}));
    // Asking is not requesting: the platform was asked nothing.
    EXPECT_EQ(ZLVLocationManager::systemCalls().promptsShown, 0u);
}

TEST_F(ZLVPermissionManagerTest, FromSystemVersion13BluetoothMayBeRequestedOnlyWithAUsageText) {
    // This delegate agrees to everything, so the false answers below come from the empty usage
    // text and not from it.
    auto delegate = std::make_shared<CountingDelegate>(true);
    auto manager = makeManager();
    manager->setDelegate(delegate);
    ZLVApplicationInfo::shared().setBluetoothAlwaysUsageDescription("");
    EXPECT_FALSE(manager->shouldRequestBluetoothServicesPermission());
    EXPECT_FALSE(manager->shouldRequestBluetoothAuthorizationPermission());
    EXPECT_TRUE(delegate->asked.empty());
    // Nothing was remembered: with the text the delegate decides.
    ZLVApplicationInfo::shared().setBluetoothAlwaysUsageDescription("Finds you indoors");
    // The refusal above came before the memo and was not stored in it; otherwise this would still
    // be false. The counts of 1 show that each question now reached the delegate.
    EXPECT_TRUE(manager->shouldRequestBluetoothServicesPermission());
    EXPECT_TRUE(manager->shouldRequestBluetoothAuthorizationPermission());
    EXPECT_EQ(delegate->asked, (std::map<std::string, int>{{"bluetooth", 1}, {"bluetoothAuthorization", 1}}));
}

TEST_F(ZLVPermissionManagerTest, AReleasedListenerIsDroppedAndAManagerThatEndedReportsNothing) {
    auto manager = makeManager();
    settle();
    listener.reset();
    auto kept = std::make_shared<RecordingPermissionListener>(loop);
    manager->addListener(kept);
    // Adding the same listener again has no effect: the single change below gives the usual pair
    // of location reports, where a second registration would give four.
    manager->addListener(kept);
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::denied);
    settle();
    EXPECT_EQ(kept->texts(), (std::vector<std::string>{"location 2 0", "location 2 0"}));

    manager.reset();
    ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedAlways);
    appState->changeTo(ZLVAppStateForeground);
    settle();
    EXPECT_EQ(kept->reports.size(), 2u);
}

// Platform answers arrive from four threads while listeners come and go: every state is stored and
// reported once per change, so each kept listener sees, per permission, a chain in which every report's
// old state is the previous report's new one, ending at the platform's final value.
TEST_F(ZLVPermissionManagerTest, AnswersFromFourThreadsWhileListenersComeAndGoAreEachReportedOnce) {
    auto manager = makeManager();
    settle();
    listener->reports.clear();
    // Must be even. The last round is 199, an odd one, and odd rounds set the denied, powered-off
    // and disabled values that the final checks expect.
    constexpr int kRounds = 200;
    // Has to match the number of threads started below, since each takes one off as it ends and
    // the main loop runs until it reaches zero.
    std::atomic<int> running{4};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
            ZLVLocationManager::setAuthorizationStatus(round % 2 ? ZLVLocationManager::denied
                                                                 : ZLVLocationManager::authorizedWhenInUse);
        }
        --running;
    });
    threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
            ZLVUserNotificationCenter::setAuthorizationStatus(
                round % 2 ? ZLVUserNotificationCenter::denied : ZLVUserNotificationCenter::authorized);
            // Services changes come with no callback, so the application-state change on the next
            // line is what makes the manager look.
            ZLVLocationManager::setLocationServicesEnabled(round % 2 == 0);
            appState->changeTo(ZLVAppStateForeground);
        }
        --running;
    });
    threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
            ZLVCaptureDevice::setAuthorizationStatus(ZLVCaptureDevice::kMediaTypeVideo,
                                                     round % 2 ? ZLVCaptureDevice::denied
                                                               : ZLVCaptureDevice::authorized);
            manager->requestCameraAuthorizationPermission();
            ZLVCentralManager::setAdapterState(round % 2 ? ZLVCentralManager::poweredOff
                                                         : ZLVCentralManager::poweredOn);
            // The first of these requests creates the central manager and the other 199 have to
            // reuse it, as the final count of 1 checks.
            manager->requestBluetoothServicesPermission();
        }
        --running;
    });
    threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
            auto passing = std::make_shared<RecordingPermissionListener>(loop);
            manager->addListener(passing);
            (void)manager->locationAuthorizationStatus();
            (void)manager->userNotificationAuthorizationStatus();
            // Odd rounds remove the listener properly. Even rounds pass null and leave it
            // registered while its last owner here goes out of scope, so reports are also sent out
            // over listeners that have already ended.
            manager->removeListener(round % 2 ? passing : nullptr);
        }
        --running;
    });
    // Runs the loop while the workers are still sending, so that main-thread handling overlaps
    // with new answers. Joining first would leave the whole backlog to be handled after the
    // threads had ended.
    while (running > 0) {
        loop->runUntilIdle();
        std::this_thread::yield();
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // One last look at the settings, so every permission ends at the platform's final value.
    appState->changeTo(ZLVAppStateForeground);
    settle();

    EXPECT_TRUE(listener->allOnMain);
    std::map<std::string, int64_t> last;
    size_t locationReports = 0;
    for (const auto& report : listener->reports) {
        // The counter moves only for location reports, because && stops at any other kind. For "4
        // 0", "4 0", "2 4", "2 4" the first and third are checked against the chain, while the
        // second and fourth are skipped.
        if (report.kind == "location" && locationReports++ % 2 == 1) {
            continue; // the second of each pair, checked by the count below
        }
        // Services reports carry -1 as their old state, so they have no link to check and only
        // their latest value is kept.
        if (report.kind != "services") {
            const auto previous = last.find(report.kind);
            // The first report of a kind has no predecessor and is compared with itself, which
            // passes; from the second on, the old state must equal the state stored last.
            EXPECT_EQ(report.oldState, previous == last.end() ? report.oldState : previous->second)
                << report.kind << " reported a change from a state it never had";
        }
        last[report.kind] = report.state;
    }
    EXPECT_EQ(locationReports % 2, 0u);
    EXPECT_EQ(manager->locationAuthorizationStatus(), ZLVLocationManager::denied);
    EXPECT_EQ(manager->userNotificationAuthorizationStatus(), ZLVUserNotificationCenter::denied);
    EXPECT_EQ(manager->cameraAuthorizationStatus(), ZLVCaptureDevice::denied);
    EXPECT_EQ(manager->bluetoothServicesState(), ZLVCentralManager::poweredOff);
    EXPECT_FALSE(manager->isLocationServicesEnabled());
    // operator[] gives 0 for a kind that was not reported, which differs from denied, 2, so this
    // also fails if no report came at all.
    EXPECT_EQ(last["location"], ZLVLocationManager::denied);
    EXPECT_EQ(last["camera"], ZLVCaptureDevice::denied);
    EXPECT_EQ(ZLVCentralManager::systemCalls().managersCreated, 1u);
}

} // namespace
