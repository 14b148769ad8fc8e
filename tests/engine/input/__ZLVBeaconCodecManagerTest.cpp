// The beacon codec manager over a real enciphered cache database and a data manager that announces
// content steps on demand.
#include "engine/input/__ZLVBeaconCodecManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/input/ZLVBeaconPayload.h"
#include "engine/input/__ZLVBeaconCodec.h"
#include "engine/input/__ZLVBeaconCodecField.h"
#include "engine/input/__ZLVJsonBeaconCodec.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "support/BeaconFixtures.h"
#include "support/LogCapture.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"

namespace {

using beacon_fixtures::kSiteUuid;
using beacon_fixtures::mappedBeacon;
using beacon_fixtures::MappedBeaconSpec;
using Codecs = __ZLVBeaconCodecManager::Codecs;

// The manager reads codecs and beacons from storage, rebuilds its codec list and posts an update
// to its listener, which counts the updates here. Tests change the storage, announce a content
// step through the recording data manager, and then compare the list and the count. The work
// crosses two queues, the manager's and the listener's, so a test drains both with settledUpdates
// before it trusts the count. With no stored codecs the list falls back to one lookup codec over
// the stored beacons.
class CountingCodecListener : public __ZLVBeaconCodecManagerListener {
public:
    void onBeaconCodecManagerUpdatedCodecs() override { ++updates; }
    // Atomic, as it is raised by work on the listener's queue and read by the test itself.
    std::atomic<int> updates{0};
};

// Not a lookup codec, so tests can tell from its serialized type that the list came from storage
// and not from the fallback.
std::shared_ptr<__ZLVBeaconCodec> bitFieldCodec() {
    auto codec = std::make_shared<__ZLVBeaconCodec>();
    codec->addField(
        std::make_shared<__ZLVBeaconCodecField>("level", 0, 8, __ZLVBeaconCodecFieldTypeSignedInteger));
    return codec;
}

// Another codec type, or null, fails the test without ending it and counts as 0. The message
// guards against null before it asks for the text form.
size_t lookupBeaconCount(const std::shared_ptr<__ZLVBeaconCodecInterface>& codec) {
    auto lookup = std::dynamic_pointer_cast<__ZLVJsonBeaconCodec>(codec);
    EXPECT_TRUE(lookup) << (codec ? codec->toString() : "null");
    return lookup ? lookup->getBeaconCount() : 0;
}

class BeaconCodecManagerTest : public ::testing::Test {
protected:
    // The listener is added before a test can start the manager, so the first rebuild is counted
    // too.
    void SetUp() override {
        manager->addListener(listener, listenerQueue);
        storeBeacons(3);
    }
    // The minimum level is shared by the whole process. Without this reset, a test that lowers it
    // would change the logging of the tests after it.
    void TearDown() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }

    // The beacons differ by minor alone, from 1 to count. Storing 5 after 3 names the first three
    // again, and the lookup table then holds 5, not 8.
    void storeBeacons(uint16_t count) {
        std::vector<std::shared_ptr<__ZLVMappedBeacon>> beacons;
        for (uint16_t minor = 1; minor <= count; ++minor) {
            MappedBeaconSpec spec;
            spec.minor = minor;
            beacons.push_back(mappedBeacon(spec));
        }
        storage->setMappedBeacons(beacons);
    }

    // Runs what the manager queue holds, then what it posted to the listener's queue.
    int settledUpdates() {
        // The order matters: the manager's queue is where updates get posted from, so draining the
        // listener's queue first could miss one that is still to be posted. The empty task works
        // as a marker, since a serial queue reaches it after the tasks queued earlier.
        manager->getQueue()->dispatchSync([] {});
        listenerQueue->dispatchSync([] {});
        return listener->updates.load();
    }

    // Members are built from top to bottom and destroyed in reverse. The storage needs the
    // folder's path and the manager needs the storage, so the folder has to come first, and it
    // goes away last.
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage =
        beacon_fixtures::openStorage(folder.file("zelvor-data-storage-codecs.sqlite3"));
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<__ZLVBeaconCodecManager> manager =
        std::make_shared<__ZLVBeaconCodecManager>(storage, dataManager);
    std::shared_ptr<CountingCodecListener> listener = std::make_shared<CountingCodecListener>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("CodecListenerQueue");
};

TEST_F(BeaconCodecManagerTest, WithoutStoredCodecsTheListIsOneLookupCodecOfEveryStoredBeacon) {
    EXPECT_TRUE(manager->getCodecs().empty()); // nothing is read before start
    manager->start();
    const Codecs codecs = manager->getCodecs();
    ASSERT_EQ(codecs.size(), 1u);
    EXPECT_EQ(lookupBeaconCount(codecs[0]), 3u);
    // The key takes major before minor, so this asks for the second of the three stored beacons.
    // Its level of 1 comes from the spec's defaults.
    EXPECT_EQ(codecs[0]->decode(ZLV::makeBeaconKey(1, 2, kSiteUuid)).at("level").getInteger(), 1);
    EXPECT_EQ(settledUpdates(), 1);
    // The same objects until the next rebuild.
    EXPECT_EQ(manager->getCodecs()[0], codecs[0]);
}

TEST_F(BeaconCodecManagerTest, StoredCodecsKeepTheirOrderAndLookupCodecsGetAFreshTable) {
    const auto stored = bitFieldCodec();
    // A stored lookup codec comes back with no table, and an empty entry decodes nothing.
    storage->setBeaconCodecs({stored, std::make_shared<__ZLVJsonBeaconCodec>(), nullptr});
    // Three entries are stored but two come back, as the null one is dropped. The reset rebuilds
    // and advertises once although start was never called.
    manager->resetCache(); // works stopped as well
    const Codecs codecs = manager->getCodecs();
    ASSERT_EQ(codecs.size(), 2u);
    EXPECT_EQ(codecs[0]->getSerializedType(), __ZLVSerializedType::BeaconCodec);
    // The cast gives both pointers the same interface type, from which the template argument is
    // deduced.
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::BeaconCodec, codecs[0].get(),
                                           static_cast<__ZLVBeaconCodecInterface*>(stored.get())));
    EXPECT_EQ(lookupBeaconCount(codecs[1]), 3u);
    EXPECT_EQ(settledUpdates(), 1);
}

TEST_F(BeaconCodecManagerTest, ContentStepsOfBeaconsOrCodecsRebuildOncePerStep) {
    manager->start();
    ASSERT_EQ(settledUpdates(), 1);
    // Holding the old codec keeps its memory in use, so a rebuilt codec can't land on the same
    // address and make the later comparison of pointers misleading.
    const auto before = manager->getCodecs()[0];

    // Other types and failed steps change nothing.
    dataManager->announceEndProcessing(-999999, __ZLVDataType::Obstacles, true);
    dataManager->announceEndProcessing(-999999, __ZLVDataType::Beacons, false);
    dataManager->announceEndProcessing(-999999, __ZLVDataType::Codec, false);
    EXPECT_EQ(settledUpdates(), 1);
    EXPECT_EQ(manager->getCodecs()[0], before);

    // New beacons reach the lookup table with the next successful Beacons step: one rebuild, one
    // advertisement.
    storeBeacons(5);
    // Writing to the storage doesn't touch the list by itself; the successful step is what
    // triggers the rebuild.
    dataManager->announceEndProcessing(-999999, __ZLVDataType::Beacons, true);
    EXPECT_EQ(settledUpdates(), 2);
    const auto afterBeacons = manager->getCodecs()[0];
    EXPECT_NE(afterBeacons, before);
    EXPECT_EQ(lookupBeaconCount(afterBeacons), 5u);

    storage->setBeaconCodecs({bitFieldCodec()});
    dataManager->announceEndProcessing(-999999, __ZLVDataType::Codec, true);
    EXPECT_EQ(settledUpdates(), 3);
    // The stored codec replaces the fallback, it isn't added to it, so the size stays 1.
    ASSERT_EQ(manager->getCodecs().size(), 1u);
    EXPECT_EQ(manager->getCodecs()[0]->getSerializedType(), __ZLVSerializedType::BeaconCodec);

    // After stop the data manager's steps no longer arrive.
    manager->stop();
    dataManager->announceEndProcessing(-999999, __ZLVDataType::Beacons, true);
    EXPECT_EQ(settledUpdates(), 3);
}

TEST_F(BeaconCodecManagerTest, RepeatedStartAndStopOnlyLog) {
    // Lowered before the first call, so the minimum level doesn't hold back the messages checked
    // below.
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    LogCapture log;
    manager->stop();
    EXPECT_TRUE(log.contains("Not started, skipping stop"));
    manager->start();
    EXPECT_TRUE(log.contains("BeaconCodecManager initialized"));
    manager->start();
    // Exactly one: the first start must not log it.
    EXPECT_EQ(log.count("Already started, skipping start"), 1u);
    EXPECT_EQ(settledUpdates(), 1); // the second start neither rebuilt nor advertised
    manager->stop();
    EXPECT_TRUE(log.contains("BeaconCodecManager stopped"));
    EXPECT_EQ(manager->getCodecs().size(), 1u); // kept after stop
}

// A plain TEST, since the fixture would supply both a storage and a data manager. The manager
// still has to start, build its fallback with 0 beacons, and stop.
TEST(BeaconCodecManagerWithoutContentTest, WithoutStorageOrDataManagerTheListIsAnEmptyLookupCodec) {
    auto manager = std::make_shared<__ZLVBeaconCodecManager>(nullptr, std::weak_ptr<__ZLVDataManager>());
    manager->start();
    const Codecs codecs = manager->getCodecs();
    ASSERT_EQ(codecs.size(), 1u);
    EXPECT_EQ(lookupBeaconCount(codecs[0]), 0u);
    manager->stop();
}

} // namespace
