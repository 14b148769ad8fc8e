// The coin-collecting game on the main loop's virtual clock over the shipped scenes: what the collector
// sets up, which contacts collect a coin and what collecting does (burst, removal, score, sound), the
// pool of coin-sound players growing while sounds overlap and shrinking back to one, the score's digits,
// a view without a point of view, and coins of a drawn route collected by walking the camera into them.
#include "ar/view/ZLVARObjectCollectorController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ARViewPathFixtures.h"
#include "ar/view/ZLVARObject.h"
#include "ar/view/ZLVARPathController.h"
#include "ar/view/ZLVARScoreCounter.h"
#include "engine/core/__ZLVDispatchQueue.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "platform/audio/ZLVAudioPlayer.h"
#include "platform/audio/ZLVAudioSession.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "platform/ui/scene/ZLVSceneSphere.h"
#include "platform/ui/scene/ZLVSceneText.h"
#include "support/TempFolder.h"

namespace {

using namespace arfixtures;

// The shipped coin sound lasts 25 MPEG frames of 1152 samples at 32 kHz.
constexpr double kCoinSoundSeconds = 0.9;

class ARObjectCollectorTest : public ARPathSceneTest {
protected:
    // Made once the main loop and the view assets are in place.
    void SetUp() override {
        // The base goes first, as it provides the main loop and the assets. The view and the
        // collector are then assigned anew, replacing the pair that the members' initialisers
        // built when the fixture was constructed, before this function ran.
        ARPathSceneTest::SetUp();
        sceneView = std::make_shared<ZLVARSceneView>(ZLVRect{0, 0, 390, 844});
        collector = ZLVARObjectCollectorController::make(sceneView);
    }
    void TearDown() override {
        // An empty block run synchronously returns only once the queue has reached it, so the
        // sound operations queued earlier are done. The rest is taken down in the reverse of the
        // order in which it was set up.
        collector->soundQueue()->dispatchSync([] {}); // its sounds, before it goes
        collector.reset();
        ZLVAudioSession::resetSystem();
        ARPathSceneTest::TearDown();
    }

    // A coin of the shipped scene at `position` (world metres), with the body route coins get.
    std::shared_ptr<ZLVARObject> addCoin(const ZLVSceneVector3& position) {
        auto coin = ZLVARObject::make(objectConfiguration(fileObject("path-coin")), position, 0.0);
        // Category 2, asking for contacts with category 1. The collector's sphere has the same
        // pair the other way round, so each names the other.
        coin->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody, 2, 1});
        sceneView->getScene()->getRootNode()->addChildNode(coin);
        return coin;
    }
    // Runs the coin-sound operations queued so far, then reads the pool there.
    size_t playerCount() {
        size_t count = 0;
        // The pool is used on the sound queue, so it is read there too. Capturing the local count
        // by reference is fine because the call waits for the block.
        EXPECT_TRUE(collector->soundQueue()->dispatchSync([&] { count = collector->players().size(); }));
        return count;
    }
    size_t playingCount() {
        size_t count = 0;
        collector->soundQueue()->dispatchSync([&] {
            // Counts only players that are sounding now; the pool may also hold one that is idle.
            for (const auto& player : collector->players()) {
                count += player->isPlaying() ? 1 : 0;
            }
        });
        return count;
    }
    // View assets like the shipped ones but without the coin sound.
    void useAssetsWithoutSound() { useViewAssetsReplacing("ar-assets", silentAssets); }
    std::string shownScore() const {
        const auto& text = collector->scoreCounter()->textGeometry();
        return text ? text->string : "(none)";
    }

    TempFolder silentAssets;
    // Declared before the collector because members are initialised in this order and the
    // collector's initialiser uses the view.
    std::shared_ptr<ZLVARSceneView> sceneView = std::make_shared<ZLVARSceneView>(ZLVRect{0, 0, 390, 844});
    std::shared_ptr<ZLVARObjectCollectorController> collector =
        ZLVARObjectCollectorController::make(sceneView);
};

// Checks the state right after construction, before collecting starts: the sphere is ready but in
// no scene, the score hangs on the camera, and the audio session is already active.
TEST_F(ARObjectCollectorTest, TheCollectorSetsUpTheSphereTheScoreTheBurstAndTheAudioSession) {
    const auto& sphereNode = collector->contactNode();
    EXPECT_EQ(sphereNode->getName(), "User");
    const auto* sphere = dynamic_cast<const ZLVSceneSphere*>(sphereNode->getGeometry().get());
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->radius, 1.0);
    // The sphere is there for contacts only; its clear colour keeps it out of the picture.
    EXPECT_EQ(sphere->materials().front().diffuse, ZLVColor::clear());
    ASSERT_TRUE(sphereNode->getPhysicsBody().has_value());
    EXPECT_EQ(sphereNode->getPhysicsBody()->type, ZLVScenePhysicsBody::Type::staticBody);
    // Category 1, testing against category 2: the mirror image of a coin's masks.
    EXPECT_EQ(sphereNode->getPhysicsBody()->categoryBitMask, 1u);
    EXPECT_EQ(sphereNode->getPhysicsBody()->contactTestBitMask, 2u);
    EXPECT_EQ(sphereNode->getParent(), nullptr) << "idle until started";

    const auto& counter = collector->scoreCounter();
    EXPECT_EQ(counter->getParent(), sceneView->getPointOfView());
    // Relative to the point of view, being its child, so the score keeps its place in the picture
    // as the camera moves.
    EXPECT_EQ(counter->getPosition(), (ZLVSceneVector3{0.04F, 0.1F, -0.2F}));
    ASSERT_EQ(counter->getChildNodes().size(), 1u);
    EXPECT_EQ(counter->getChildNodes().front()->getName(), "helper-score-table-rotated");
    EXPECT_EQ(counter->getChildNodes().front()->getScale(), (ZLVSceneVector3{0.06F, 0.06F, 0.06F}));
    EXPECT_EQ(shownScore(), "000");
    EXPECT_EQ(collector->score(), 0);
    EXPECT_FALSE(collector->cameraTransform().has_value());

    ASSERT_TRUE(collector->explosionParticleSystem().has_value());
    EXPECT_EQ(collector->explosionParticleSystem()->birthRate, 400.0) << "the shipped explode.scnp";
    EXPECT_NE(collector->explosionParticleSystem()->particleImage.find("art.scnassets/plus.png"),
              std::string::npos);
    EXPECT_EQ(ZLVAudioSession::getCategory(), ZLVAudioSession::Category::playback);
    EXPECT_TRUE(ZLVAudioSession::isActive());
    // Players are made on demand, so the pool stays empty until the first coin.
    EXPECT_EQ(playerCount(), 0u);
}

TEST_F(ARObjectCollectorTest, StartingPutsTheSphereInTheSceneOnceAndTakesTheContacts) {
    collector->startCollecting();
    EXPECT_EQ(collector->contactNode()->getParent(), sceneView->getScene()->getRootNode());
    EXPECT_EQ(sceneView->getScene()->getPhysicsWorld().getContactDelegate(), collector);
    // The owner's stop, then a start again.
    collector->contactNode()->removeFromParentNode();
    sceneView->getScene()->getPhysicsWorld().setContactDelegate({});
    const auto elsewhere = std::make_shared<ZLVSceneNode>();
    sceneView->getScene()->getRootNode()->addChildNode(elsewhere);
    collector->startCollecting();
    EXPECT_EQ(collector->contactNode()->getParent(), sceneView->getScene()->getRootNode());
    // Adding the sphere here moves it away from the root node. The next start attaches it only if
    // it has no parent, so it must leave it where it is.
    elsewhere->addChildNode(collector->contactNode());
    collector->startCollecting();
    EXPECT_EQ(collector->contactNode()->getParent(), elsewhere) << "a sphere with a parent stays there";
    EXPECT_EQ(sceneView->getScene()->getPhysicsWorld().getContactDelegate(), collector);
}

// A contact names its two nodes in either order, so the collector has to find out which one is the
// coin. Both orders are reported by hand and must have the same effect.
TEST_F(ARObjectCollectorTest, ACoinIsCollectedWhicheverNodeOfTheContactItIs) {
    collector->startCollecting();
    auto& world = sceneView->getScene()->getPhysicsWorld();
    const struct {
        const char* name;
        bool coinFirst;
    } cases[] = {{"coin first", true}, {"coin second", false}};
    int64_t expected = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto coin = addCoin({3.0F, 0.0F, -40.0F - static_cast<float>(expected)});
        ASSERT_FALSE(coin->getChildNodes().empty());
        // The child is held from before the contact, since collecting the coin takes its children
        // away and it could no longer be reached through the coin.
        const auto shape = coin->getChildNodes().front();
        coin->setEulerAngles({0.0F, 0.8F, 0.0F}); // turned about the vertical, as the layout turns coins
        // Taken while the coin still hangs in the scene. With the turn of 0.8 radians it is more
        // than a translation, so a burst placed at the right spot but not turned fails the
        // comparison of all 16 elements.
        const ZLVSceneMatrix4 coinInWorld = coin->getWorldTransform();
        const auto bursts = sceneView->getScene()->getParticleSystems().size();
        if (each.coinFirst) {
            world.reportContact(coin, collector->contactNode());
        } else {
            world.reportContact(collector->contactNode(), coin);
        }
        ++expected;
        EXPECT_EQ(collector->score(), expected);
        // Two zeros in front are enough here, since the score only reaches 1 and 2.
        EXPECT_EQ(shownScore(), "00" + std::to_string(expected));
        EXPECT_EQ(coin->getParent(), nullptr);
        EXPECT_EQ(shape->getParent(), nullptr) << "the coin's children leave it";
        EXPECT_TRUE(coin->hadCollision());
        EXPECT_FALSE(coin->getPhysicsBody().has_value());
        ASSERT_EQ(sceneView->getScene()->getParticleSystems().size(), bursts + 1);
        const auto& burst = sceneView->getScene()->getParticleSystems().back();
        // The score was raised after the coin was placed, so one is taken off again: the second
        // coin stands at z = -41 while the expected score is already 2.
        EXPECT_EQ(burst.transform.translationPart(), (ZLVSceneVector3{3.0F, 0.0F, -40.0F - (expected - 1)}));
        for (size_t index = 0; index < 16; ++index) {
            EXPECT_NEAR(burst.transform.values[index], coinInWorld.values[index], 1e-6)
                << "the burst is placed and turned as the coin was, element " << index;
        }
        const auto* emitter = dynamic_cast<const ZLVSceneSphere*>(burst.system.emitterShape.get());
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->radius, 0.1);
    }
    // The clock has not moved between the two coins, so the first sound, 0.9 s long, is still
    // playing when the second one is needed.
    EXPECT_EQ(playerCount(), 2u) << "the second sound overlaps the first";
}

TEST_F(ARObjectCollectorTest, ASecondReportForTheSameCoinAndContactsWithoutACoinChangeNothing) {
    collector->startCollecting();
    auto& world = sceneView->getScene()->getPhysicsWorld();
    const auto coin = addCoin({0.0F, 0.0F, -40.0F});
    world.reportContact(coin, collector->contactNode());
    // The same pair again, with the nodes swapped. The coin was marked as collected and lost its
    // body with the first report, so this one must add neither a point nor a burst.
    world.reportContact(collector->contactNode(), coin);
    EXPECT_EQ(collector->score(), 1);
    EXPECT_EQ(sceneView->getScene()->getParticleSystems().size(), 1u);

    // A body of category 2 that is no scene object, and two bodies neither of which is a coin.
    const auto plain = std::make_shared<ZLVSceneNode>();
    plain->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody, 2, 1});
    sceneView->getScene()->getRootNode()->addChildNode(plain);
    const auto wall = ZLVARObject::make(objectConfiguration(fileObject("path-arrow")), {}, 0.0);
    // The opposite case: a scene object, but of category 4.
    wall->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody, 4, 1});
    sceneView->getScene()->getRootNode()->addChildNode(wall);
    world.reportContact(collector->contactNode(), plain);
    world.reportContact(wall, collector->contactNode());
    // A contact may also lack a node; it is then ignored like the others.
    world.reportContact(wall, nullptr);
    EXPECT_EQ(collector->score(), 1);
    EXPECT_EQ(plain->getParent(), sceneView->getScene()->getRootNode());
    EXPECT_EQ(wall->getParent(), sceneView->getScene()->getRootNode());
    EXPECT_TRUE(plain->getPhysicsBody().has_value());
    EXPECT_EQ(sceneView->getScene()->getParticleSystems().size(), 1u);
}

TEST_F(ARObjectCollectorTest, OverlappingSoundsPlayOnNewPlayersAndThePoolShrinksBackToOne) {
    collector->startCollecting();
    auto& world = sceneView->getScene()->getPhysicsWorld();
    // The coins come at 0, 0.1 and 0.2 s and each sound lasts 0.9 s, so all three overlap and each
    // needs a player of its own. The count is read before the clock moves on.
    for (int coin = 0; coin < 3; ++coin) {
        world.reportContact(addCoin({0.0F, 0.0F, -40.0F - static_cast<float>(coin)}),
                            collector->contactNode());
        EXPECT_EQ(playerCount(), static_cast<size_t>(coin + 1)) << "coin " << coin;
        loop->advance(0.1);
    }
    EXPECT_EQ(playingCount(), 3u);
    // The sounds end at 0.9, 1.0 and 1.1 s; each end is told on the main thread, the removal runs on
    // the sound queue.
    const struct {
        double at;
        // The third end leaves the count at 1, because the pool never gives up its last player: 3,
        // then 2, 1 and 1.
        size_t players;
    } ends[] = {{0.95, 2}, {1.05, 1}, {1.15, 1}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.at);
        // The times are counted from the start, so the clock is moved only by what is still
        // missing, from 0.3 to 0.95 s in the first round.
        loop->advance(end.at - elapsed());
        // Two steps are needed in this order: advancing the loop delivers the end of the sound on
        // the main thread, which queues the removal, and the synchronous count then waits for that
        // removal.
        EXPECT_EQ(playerCount(), end.players);
    }
    EXPECT_EQ(playingCount(), 0u);
    std::shared_ptr<ZLVAudioPlayer> kept;
    // Holding the pointer also keeps the player alive, so a new player could not turn up at the
    // same address and pass for the old one.
    collector->soundQueue()->dispatchSync([&] { kept = collector->players().front(); });

    world.reportContact(addCoin({0.0F, 0.0F, -50.0F}), collector->contactNode());
    EXPECT_EQ(playerCount(), 1u) << "the idle first player is reused";
    EXPECT_EQ(playingCount(), 1u);
    collector->soundQueue()->dispatchSync([&] { EXPECT_EQ(collector->players().front(), kept); });
    loop->advance(kCoinSoundSeconds);
    EXPECT_EQ(playerCount(), 1u);
    EXPECT_EQ(playingCount(), 0u);
}

TEST_F(ARObjectCollectorTest, WithoutTheSoundTheCoinIsStillCollectedAndTheNextOneTriesAgain) {
    useAssetsWithoutSound();
    collector->startCollecting();
    auto& world = sceneView->getScene()->getPhysicsWorld();
    world.reportContact(addCoin({0.0F, 0.0F, -40.0F}), collector->contactNode());
    EXPECT_EQ(collector->score(), 1);
    // No player is kept when there is no sound to load; the score and the coin do not depend on
    // it.
    EXPECT_EQ(playerCount(), 0u);
    // Back to the shipped assets. The next coin gets a player, so the earlier failure is not
    // remembered.
    ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    world.reportContact(addCoin({0.0F, 0.0F, -41.0F}), collector->contactNode());
    EXPECT_EQ(playerCount(), 1u);
}

TEST_F(ARObjectCollectorTest, TheScoreShowsAtLeastThreeDigitsAndNineHundredNinetyNinePlusOneShowsAThousand) {
    // Zeros fill the text up to three digits: 7 gives "007" and 42 gives "042". Longer numbers are
    // shown whole, never cut to three.
    const struct {
        int64_t score;
        const char* text;
    } cases[] = {{0, "000"}, {7, "007"}, {42, "042"}, {999, "999"}, {1000, "1000"}, {1234, "1234"}};
    for (const auto& each : cases) {
        EXPECT_EQ(ZLVARScoreCounter::scoreText(each.score), each.text);
    }

    // Without sounds (the pool would hold a thousand overlapping players): the count is what matters.
    useAssetsWithoutSound();
    collector->startCollecting();
    // The clock stands still in this loop, so no sound would end between two coins. The coins may
    // all lie at one spot, as each contact is reported by hand.
    for (int coin = 0; coin < 999; ++coin) {
        sceneView->getScene()->getPhysicsWorld().reportContact(addCoin({0.0F, 0.0F, -40.0F}),
                                                               collector->contactNode());
    }
    EXPECT_EQ(shownScore(), "999");
    // The one coin that takes the display from three digits to four.
    sceneView->getScene()->getPhysicsWorld().reportContact(addCoin({0.0F, 0.0F, -40.0F}),
                                                           collector->contactNode());
    EXPECT_EQ(collector->score(), 1000);
    EXPECT_EQ(shownScore(), "1000");
}

// Both counters show the same shipped model. Writing 42 into one must leave the other at "000", so
// each needs a text geometry of its own.
TEST_F(ARObjectCollectorTest, TwoCountersDoNotShareTheirDigits) {
    const auto other = ZLVARScoreCounter::make();
    other->updateScore(42);
    EXPECT_EQ(shownScore(), "000");
    EXPECT_EQ(other->textGeometry()->string, "042");
}

TEST_F(ARObjectCollectorTest, WithoutAPointOfViewTheScoreCountsButIsNotAttached) {
    // No view means no scene, no point of view and no physics world. Making the collector and
    // starting it must both cope with that.
    const auto viewless = ZLVARObjectCollectorController::make(nullptr);
    EXPECT_EQ(viewless->scoreCounter()->getParent(), nullptr);
    EXPECT_EQ(viewless->scoreCounter()->textGeometry()->string, "000");
    viewless->startCollecting();
    auto coin = ZLVARObject::make(objectConfiguration(fileObject("path-coin")), {}, 0.0);
    coin->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody, 2, 1});
    // Handed straight to the callback, as there is no physics world to report it. The coin has no
    // parent either, and still counts.
    viewless->onPhysicsContactBegan({coin, viewless->contactNode(), {}});
    EXPECT_EQ(viewless->score(), 1);
    EXPECT_EQ(viewless->scoreCounter()->textGeometry()->string, "001");
    EXPECT_EQ(viewless->scoreCounter()->getParent(), nullptr);
    // The fixture's teardown drains only its own collector's queue, so this local one has to be
    // drained here.
    viewless->soundQueue()->dispatchSync([] {}); // its sound, before it goes
}

TEST_F(ARObjectCollectorTest, AContactReportedOffTheMainThreadIsHandledOnIt) {
    collector->startCollecting();
    const auto coin = addCoin({0.0F, 0.0F, -40.0F});
    // The callback is called directly from a second thread, as a renderer would. The join makes
    // sure it has returned before the score is read, so a score of 0 means that the work was
    // queued and not done there.
    std::thread renderer([&] { collector->onPhysicsContactBegan({coin, collector->contactNode(), {}}); });
    renderer.join();
    EXPECT_EQ(collector->score(), 0) << "not before the main thread runs";
    EXPECT_EQ(coin->getParent(), sceneView->getScene()->getRootNode());
    loop->runUntilIdle();
    EXPECT_EQ(collector->score(), 1);
    EXPECT_EQ(coin->getParent(), nullptr);
}

// The whole chain without contacts reported by hand: a path controller lays the coins, a replayed
// walk moves the camera and the rendering of each frame finds the contacts.
TEST_F(ARObjectCollectorTest, WalkingTheCameraDownADrawnRouteCollectsItsCoins) {
    // The route's coin layer under the floor node, and a camera walking the route at 1 m/s.
    const auto floor = std::make_shared<ZLVSceneNode>();
    sceneView->getScene()->getRootNode()->addChildNode(floor);
    const auto controller = std::make_shared<ZLVARPathController>(floor, makeConfiguration({kCoins}), 17);
    ZLVARViewPath::NodeList nodes;
    // 21 nodes a metre apart, from z = 0 to z = -20. The walk covers only the first 6 m, so the
    // route also has coins that must stay.
    for (int metre = 0; metre <= 20; ++metre) {
        nodes.push_back(walkway(0.0F, -static_cast<float>(metre)));
    }
    controller->setPath(std::make_shared<PlainPath>(nodes));
    controller->startUpdating();
    loop->advance(1.0);
    // Lists the coins still lying under the floor node, told from other objects by their body. A
    // collected coin drops out of the list, so the difference between two calls is the number
    // collected.
    const auto coinsOf = [&] {
        std::vector<std::shared_ptr<ZLVARObject>> coins;
        for (const auto& child : floor->getChildNodes()) {
            const auto object = std::dynamic_pointer_cast<ZLVARObject>(child);
            if (object && object->getPhysicsBody()) {
                coins.push_back(object);
            }
        }
        return coins;
    };
    const auto before = coinsOf();
    ASSERT_FALSE(before.empty());
    // Another update could lay the coins afresh, and then the list taken before the walk would no
    // longer match what lies in the scene.
    controller->pathUpdateTimer()->invalidate(); // the coins stay where they are

    // Floor y is minus AR z: the walk goes along AR minus z.
    auto session = std::make_shared<ZLVReplayARSession>(
        ZLVReplayARSession::generateWalk({{0.0, 0.0}, {0.0, 6.0}}, 1.0, 60.0, 1'600'000'000.0, 0.0));
    sceneView->setSession(session);
    session->run();
    collector->startCollecting();
    // The owner's part: each frame's pose to the collector and its sphere, then the frame rendered.
    while (session->deliverNextFrame()) {
        // The order within a frame matters: the sphere must stand at the frame's pose before the
        // frame is rendered, or contacts would be tested at the pose of the frame before.
        const auto& m = session->getCurrentFrame()->matrix;
        collector->setCameraTransform(ZLVARCameraTransform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7],
                                                           m[8], m[9], m[10], m[11], m[12], m[13], m[14],
                                                           m[15]));
        // The optional can be read without a check, because the pose was set just above.
        const auto& pose = *collector->cameraTransform();
        collector->contactNode()->setPosition({static_cast<float>(pose.getXPosition()),
                                               static_cast<float>(pose.getYPosition()),
                                               static_cast<float>(pose.getZPosition())});
        sceneView->renderFrame();
    }
    size_t withinReach = 0;
    for (const auto& coin : before) {
        // The floor node was never moved, so a coin's position below it is also its position in
        // the world. It can still be read after collection, since the list keeps the coin alive.
        const ZLVSceneVector3 at = coin->getPosition();
        // The sphere (1 m) swept from z = 0 to z = -6 along x = 0 meets a coin's box within reach.
        if (at.z <= 0.9F && at.z >= -6.9F && std::abs(at.x) <= 0.9F) {
            ++withinReach;
            EXPECT_TRUE(coin->hadCollision()) << "coin at " << at.x << ", " << at.z;
            EXPECT_EQ(coin->getParent(), nullptr);
        } else if (at.z < -7.5F || std::abs(at.x) > 1.5F) {
            EXPECT_FALSE(coin->hadCollision()) << "coin at " << at.x << ", " << at.z;
        }
    }
    // Without a coin in reach the loop above would pass without having checked a single
    // collection.
    EXPECT_GT(withinReach, 0u);
    // Coins in the undecided band may have been collected too, so the score is compared with the
    // number of coins gone and not with those counted as within reach.
    EXPECT_EQ(collector->score(), static_cast<int64_t>(before.size() - coinsOf().size()));
    EXPECT_EQ(shownScore(), ZLVARScoreCounter::scoreText(collector->score()));
}

} // namespace
