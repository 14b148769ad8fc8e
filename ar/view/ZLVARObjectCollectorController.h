#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ar/api/ZLVARCameraTransform.h"
#include "platform/audio/ZLVAudioPlayerDelegate.h"
#include "platform/ui/scene/ZLVSceneParticleSystem.h"
#include "platform/ui/scene/ZLVScenePhysicsContactDelegate.h"

class ZLVARSceneView;
class ZLVARScoreCounter;
class ZLVAudioPlayer;
class ZLVSceneNode;
class __ZLVDispatchQueue;

// The coin-collecting game of the AR view. An invisible sphere of 1 m radius (contactNode, physics
// category kUserCategory, testing contact with kCoinCategory) follows the camera; when the scene's
// physics world reports it touching a coin (a ZLVARObject of category kCoinCategory) the coin bursts
// into particles, leaves the scene, a coin sound plays and the score in front of the camera goes up.
//
// The owner (the AR view controller) starts the game with startCollecting, hands in every camera pose
// (setCameraTransform) and moves contactNode to its position, and stops the game by taking contactNode
// out of the scene and clearing the physics world's contact delegate; the collector has no stop of its
// own. The score is never reset.
//
// Threads: contacts are handled on the main thread (a report from elsewhere is moved there first), and
// the score is written only there. Every use of `players` and of the audio players runs on soundQueue,
// a serial queue, also the removal the players' finish callback asks for, so the pool needs no lock;
// the queue's operations hold the collector weakly (one that runs while the owner lets the collector go
// frees it on the queue's thread). Held in a shared pointer (make()): the physics world and the players
// hold it weakly.
class ZLVARObjectCollectorController : public ZLVScenePhysicsContactDelegate,
                                       public ZLVAudioPlayerDelegate,
                                       public std::enable_shared_from_this<ZLVARObjectCollectorController> {
public:
    static constexpr uint32_t kUserCategory = 1;
    static constexpr uint32_t kCoinCategory = 2;
    static constexpr const char* kContactNodeName = "User";
    static constexpr double kContactRadius = 1.0; // metres
    static constexpr double kBurstRadius = 0.1;   // metres
    // Where the score hangs from the camera: 4 cm right, 10 cm up, 20 cm ahead.
    static constexpr ZLVSceneVector3 kScorePosition{0.04F, 0.1F, -0.2F};

    // A collector for the coins of `sceneView`'s scene, set up (score "000" attached to the view's point
    // of view when it has one now, audio session in the playback category).
    static std::shared_ptr<ZLVARObjectCollectorController> make(std::shared_ptr<ZLVARSceneView> sceneView);
    ZLVARObjectCollectorController(const ZLVARObjectCollectorController&) = delete;
    ZLVARObjectCollectorController& operator=(const ZLVARObjectCollectorController&) = delete;

    // Puts contactNode under the scene's root when it has no parent yet, and becomes the contact
    // delegate of the scene's physics world (again, when called again).
    void startCollecting();

    // Handles one contact: collects the coin among the two nodes, if there is one.
    void onPhysicsContactBegan(const ZLVScenePhysicsContact& contact) override;
    // Asks soundQueue to drop the finished player, when the pool holds two or more.
    void onAudioPlayerFinished(ZLVAudioPlayer& player, bool successfully) override;

    const std::shared_ptr<ZLVARScoreCounter>& scoreCounter() const { return _scoreCounter; }
    int64_t score() const { return _score; }
    const std::optional<ZLVARCameraTransform>& cameraTransform() const { return _cameraTransform; }
    void setCameraTransform(std::optional<ZLVARCameraTransform> transform) { _cameraTransform = transform; }
    const std::shared_ptr<ZLVARSceneView>& sceneView() const { return _sceneView; }
    const std::shared_ptr<ZLVSceneNode>& contactNode() const { return _contactNode; }
    // The coin burst's template; none when its resource is missing or unreadable.
    const std::optional<ZLVSceneParticleSystem>& explosionParticleSystem() const {
        return _explosionParticleSystem;
    }
    const std::shared_ptr<__ZLVDispatchQueue>& soundQueue() const { return _soundQueue; }
    // The coin-sound players. Read only on soundQueue.
    const std::vector<std::shared_ptr<ZLVAudioPlayer>>& players() const { return _players; }

private:
    explicit ZLVARObjectCollectorController(std::shared_ptr<ZLVARSceneView> sceneView);
    void setUp();
    void collect(const ZLVScenePhysicsContact& contact);
    // On soundQueue.
    void playCoinSound();
    void removePlayer(const ZLVAudioPlayer* player);

    const std::shared_ptr<ZLVARScoreCounter> _scoreCounter;
    int64_t _score = 0; // main thread
    std::optional<ZLVARCameraTransform> _cameraTransform;
    const std::shared_ptr<ZLVARSceneView> _sceneView;
    const std::shared_ptr<ZLVSceneNode> _contactNode;
    const std::optional<ZLVSceneParticleSystem> _explosionParticleSystem;
    const std::shared_ptr<__ZLVDispatchQueue> _soundQueue;
    std::vector<std::shared_ptr<ZLVAudioPlayer>> _players; // soundQueue only
};
