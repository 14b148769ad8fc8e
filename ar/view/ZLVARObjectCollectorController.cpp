/*
 * Turns a contact between the user's sphere and a coin into a burst, a sound and a point. A
 * contact goes from the physics report to the main queue, where collect() takes the coin and
 * raises the score, then on to the sound queue, where a player is reused or made. A finished
 * player comes back through that same queue to be dropped. The coin's physics body doubles as the
 * mark that it is still to be collected: collect() looks for it first and removes it once the coin
 * is taken. startCollecting() must run before contacts are reported here.
 */
#include "ar/view/ZLVARObjectCollectorController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "api/ZLVMainQueueDispatch.h"
#include "ar/view/ZLVARObject.h"
#include "ar/view/ZLVARSceneManager.h"
#include "ar/view/ZLVARScoreCounter.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "platform/audio/ZLVAudioPlayer.h"
#include "platform/audio/ZLVAudioSession.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "platform/ui/scene/ZLVSceneSphere.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

// The user's contact sphere: clear, at the origin until the owner moves it, tested against coins.
std::shared_ptr<ZLVSceneNode> makeContactNode() {
    auto node = std::make_shared<ZLVSceneNode>();
    auto sphere = std::make_shared<ZLVSceneSphere>(ZLVARObjectCollectorController::kContactRadius);
    sphere->firstMaterial().diffuse = ZLVColor::clear();
    node->setGeometry(std::move(sphere));
    node->setName(ZLVARObjectCollectorController::kContactNodeName);
    // The two masks decide what is reported: this body is in the user category and asks for
    // contacts with the coin category.
    ZLVScenePhysicsBody body;
    body.type = ZLVScenePhysicsBody::Type::staticBody;
    body.categoryBitMask = ZLVARObjectCollectorController::kUserCategory;
    body.contactTestBitMask = ZLVARObjectCollectorController::kCoinCategory;
    node->setPhysicsBody(body);
    return node;
}

// The burst template "explode.scnp" of the scenes folder, with the particle image "plus.png" beside it
// when that loads; none when the template is missing or unreadable.
std::optional<ZLVSceneParticleSystem> loadExplosionParticleSystem() {
    const auto path = ZLVViewAssets::pathForResource("explode", "scnp", ZLVARSceneManager::kScenesFolder);
    if (!path) {
        return std::nullopt;
    }
    auto system = ZLVSceneParticleSystem::readFile(*path);
    if (!system) {
        return std::nullopt;
    }
    const auto image = ZLVViewAssets::pathForResource("plus", "png", ZLVARSceneManager::kScenesFolder);
    // The image is loaded here only to see that it can be; the particle system is given its path.
    // Without it the template keeps the image setting it came with.
    if (image && ZLVImage::imageWithContentsOfFile(*image)) {
        system->particleImage = *image;
    }
    return system;
}

// The category must equal kCoinCategory exactly, so a body with further category bits is no coin.
// Neither is a node whose body was taken away, which is how collect() turns down a coin it has
// already handled.
bool isCoin(const std::shared_ptr<ZLVSceneNode>& node) {
    return node && node->getPhysicsBody() &&
           node->getPhysicsBody()->categoryBitMask == ZLVARObjectCollectorController::kCoinCategory;
}

} // namespace

std::shared_ptr<ZLVARObjectCollectorController>
ZLVARObjectCollectorController::make(std::shared_ptr<ZLVARSceneView> sceneView) {
    // The constructor is private, so make_shared cannot reach it.
    auto collector = std::shared_ptr<ZLVARObjectCollectorController>(
        new ZLVARObjectCollectorController(std::move(sceneView)));
    collector->setUp();
    return collector;
}

// The burst template is read from disk once here; collect() then only copies it for each coin.
ZLVARObjectCollectorController::ZLVARObjectCollectorController(std::shared_ptr<ZLVARSceneView> sceneView)
    : _scoreCounter(ZLVARScoreCounter::make()), _sceneView(std::move(sceneView)),
      _contactNode(makeContactNode()), _explosionParticleSystem(loadExplosionParticleSystem()),
      // One operation at a time; the stand-in has no quality of service to ask for.
      _soundQueue(std::make_shared<__ZLVSerialDispatchQueue>("CoinSoundQueue")) {}

void ZLVARObjectCollectorController::setUp() {
    _scoreCounter->updateScore(0);
    _scoreCounter->setPosition(kScorePosition);
    // As a child of the point of view the counter moves with the camera, and kScorePosition is an
    // offset from it.
    if (_sceneView && _sceneView->getPointOfView()) {
        _sceneView->getPointOfView()->addChildNode(_scoreCounter);
    }
    // Without the playback category the sound follows the silent switch; a refusal only costs sound.
    if (ZLVAudioSession::setCategory(ZLVAudioSession::Category::playback)) {
        ZLVAudioSession::setActive(true);
    }
}

void ZLVARObjectCollectorController::startCollecting() {
    if (!_sceneView || !_sceneView->getScene()) {
        return;
    }
    const auto& scene = _sceneView->getScene();
    // A second call finds the parent set and does not add the node again.
    if (!_contactNode->getParent()) {
        scene->getRootNode()->addChildNode(_contactNode);
    }
    scene->getPhysicsWorld().setContactDelegate(weak_from_this());
}

void ZLVARObjectCollectorController::onPhysicsContactBegan(const ZLVScenePhysicsContact& contact) {
    // The scene and the score belong to the main thread, where redraws move the same coins.
    ZLVDispatchAsyncOnMainQueue([weakSelf = weak_from_this(), contact] {
        // The contact was captured by value, so its nodes stay alive until this runs, even if a
        // redraw has dropped them from the scene meanwhile.
        if (const auto self = weakSelf.lock()) {
            self->collect(contact);
        }
    });
}

void ZLVARObjectCollectorController::collect(const ZLVScenePhysicsContact& contact) {
    // The coin may be on either side of the contact. When nodeA is none, nodeB is taken untested,
    // which is why the next line checks again.
    const auto& candidate = isCoin(contact.nodeA) ? contact.nodeA : contact.nodeB;
    if (!isCoin(candidate)) {
        return;
    }
    const auto coin = std::dynamic_pointer_cast<ZLVARObject>(candidate);
    if (!coin) {
        return;
    }
    if (_explosionParticleSystem && _sceneView && _sceneView->getScene()) {
        // Read while the coin still hangs in the scene, since its world transform depends on its
        // parents. Only position and rotation go into the burst's transform, so the scale the coin
        // has at that moment does not shrink or stretch the burst.
        const ZLVSceneMatrix4 world = coin->getWorldTransform();
        ZLVSceneVector3 axis;
        const double angle = world.rotationAxisAngle(axis);
        const ZLVSceneVector3 position = world.translationPart();
        // A copy takes the new emitter shape, because the template is shared by later bursts.
        ZLVSceneParticleSystem burst = *_explosionParticleSystem;
        burst.emitterShape = std::make_shared<ZLVSceneSphere>(kBurstRadius);
        _sceneView->getScene()->addParticleSystem(
            std::move(burst), ZLVSceneMatrix4::translation(position.x, position.y, position.z) *
                                  ZLVSceneMatrix4::rotation(angle, axis.x, axis.y, axis.z));
    }
    // Without its body the coin cannot be collected twice.
    coin->setHadCollision(true);
    coin->setPhysicsBody(std::nullopt);
    // Iterates over a copy, as each removal changes the coin's own list of children.
    const auto children = coin->getChildNodes();
    for (const auto& child : children) {
        child->removeFromParentNode();
    }
    // Taken out directly and not through disappear(), so no leaving animation runs beside the
    // burst.
    coin->removeFromParentNode();

    ++_score;
    _scoreCounter->updateScore(_score);
    _soundQueue->dispatch([weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock()) {
            self->playCoinSound();
        }
    });
}

void ZLVARObjectCollectorController::playCoinSound() {
    // Only the first player is ever reused; the others are there while sounds overlap.
    if (!_players.empty() && !_players.front()->isPlaying()) {
        _players.front()->prepareToPlay();
        _players.front()->play();
        return;
    }
    // Reached when the pool is empty or its first player is still busy. A missing resource or a
    // player that cannot be made costs only the sound; the score has already gone up.
    const auto path = ZLVViewAssets::pathForResource("coin-collect", "mp3", "ar-assets");
    if (!path) {
        return;
    }
    const auto player = ZLVAudioPlayer::make(*path);
    if (!player) {
        return;
    }
    // Delegate and pool entry come before play(): the pool keeps the player alive after this
    // method returns, and the finish report can find it there.
    player->setDelegate(weak_from_this());
    _players.push_back(player);
    player->prepareToPlay();
    player->play();
}

void ZLVARObjectCollectorController::onAudioPlayerFinished(ZLVAudioPlayer& player, bool successfully) {
    (void)successfully;
    // The raw pointer serves only as an address to compare in removePlayer() and is never
    // dereferenced, so it does no harm if the player is gone by then.
    _soundQueue->dispatch([weakSelf = weak_from_this(), finished = &player] {
        if (const auto self = weakSelf.lock()) {
            self->removePlayer(finished);
        }
    });
}

void ZLVARObjectCollectorController::removePlayer(const ZLVAudioPlayer* player) {
    // The last player stays for playCoinSound() to reuse. With two in the pool, the one that
    // finishes first goes and the other becomes, or remains, the front one.
    if (_players.size() < 2) {
        return;
    }
    const auto found = std::find_if(_players.begin(), _players.end(),
                                    [player](const auto& each) { return each.get() == player; });
    if (found != _players.end()) {
        _players.erase(found);
    }
}
