/*
 * Builds an object's node from its configuration and animates it in and out. make() constructs and
 * places the object, then buildContent() loads the model copies and sets the look that appear()
 * starts from. disappear() runs the reverse animation, takes the node out of its parent and then
 * calls the stored completion. The scale and leaving actions refer to the object through weak
 * pointers, so it has to be owned by a shared_ptr.
 */
#include "ar/view/ZLVARObject.h"

#include <numbers>
#include <string>
#include <utility>

#include "ar/view/ZLVARRawValues.h"
#include "ar/view/ZLVARSceneManager.h"
#include "platform/ui/scene/ZLVSceneAction.h"

namespace {

// A configuration without an animation counts as type none here and as a duration of 0 below.
ZLVARPathObjectAnimationType arObjectAnimationType(const ZLVARObjectConfiguration& configuration) {
    return configuration.animation() ? configuration.animation()->type() : ZLVARPathObjectAnimationType::none;
}

double arObjectAnimationDuration(const ZLVARObjectConfiguration& configuration) {
    return configuration.animation() ? configuration.animation()->duration() : 0.0;
}

// A copy of the node a file description names; none when the scene or the node is missing.
std::shared_ptr<ZLVSceneNode> arObjectLoadNode(const ZLVARObjectFileConfiguration& file) {
    return ZLVARSceneManager::shared().cloneNode(file.nodeName(), file.name(), rawValueOf(file.type()));
}

// The scale of a growing (or shrinking) object `elapsed` seconds into its action. The duration is read
// from the object on every step (1 once the object is gone); a duration of 0 gives the end at once.
ZLVSceneAction::Ptr arObjectScaleAction(const std::weak_ptr<ZLVARObject>& weakObject, double duration,
                                        bool growing) {
    // With a duration of 2, a step at 0.5 seconds has progress 0.25: a growing object stands at
    // scale 0.25, a shrinking one at 0.75. The object is captured weakly because the action runs
    // on that same object, and a strong pointer would make it hold itself.
    return ZLVSceneAction::customAction(duration, [weakObject, growing](ZLVSceneNode& node, double elapsed) {
        const auto object = weakObject.lock();
        const double current = object ? arObjectAnimationDuration(*object->configuration()) : 1.0;
        const double progress = current > 0.0 ? elapsed / current : 1.0;
        const auto scale = static_cast<float>(growing ? progress : 1.0 - progress);
        node.setScale({scale, scale, scale});
    });
}

} // namespace

ZLVARObject::ZLVARObject(std::shared_ptr<const ZLVARObjectConfiguration> configuration, double angle,
                         bool isEmpty)
    : _angle(angle), _isEmpty(isEmpty), _configuration(std::move(configuration)) {}

std::shared_ptr<ZLVARObject> ZLVARObject::makeEmpty() {
    // buildContent() is not run, so an empty object gets no children and keeps the node's default
    // opacity and scale.
    return std::shared_ptr<ZLVARObject>(
        new ZLVARObject(std::make_shared<const ZLVARObjectConfiguration>(), 0.0, true));
}

std::shared_ptr<ZLVARObject> ZLVARObject::make(std::shared_ptr<const ZLVARObjectConfiguration> configuration,
                                               const ZLVSceneVector3& position, double angle) {
    // The configuration is dereferenced without a check from here on, so a null one is replaced by
    // a default one.
    if (!configuration) {
        configuration = std::make_shared<const ZLVARObjectConfiguration>();
    }
    auto object = std::shared_ptr<ZLVARObject>(new ZLVARObject(std::move(configuration), angle, false));
    object->setPosition(position);
    object->buildContent();
    return object;
}

void ZLVARObject::buildContent() {
    const auto& configuration = *_configuration;
    switch (configuration.type()) {
    case ZLVARObjectType::file: {
        // The early returns in this switch also skip the starting opacity and scale set after it.
        if (!configuration.file()) {
            return;
        }
        const auto loaded = arObjectLoadNode(*configuration.file());
        if (!loaded) {
            return;
        }
        addChildNode(loaded);
        const auto& child = configuration.childObject();
        if (child && child->file()) {
            // A child that cannot be loaded is left out, and the object keeps its main model.
            if (const auto childNode = arObjectLoadNode(*child->file())) {
                // The turn about the vertical axis is the object's angle in radians plus a quarter
                // turn: angle 0 gives about 1.571. As a child of the loaded node, it follows that
                // node's transform as well.
                childNode->setEulerAngles({0.0F, static_cast<float>(_angle + std::numbers::pi / 2), 0.0F});
                loaded->addChildNode(childNode);
            }
        }
        break;
    }
    case ZLVARObjectType::shape:
        // A named shape adds no geometry of its own.
        if (!configuration.shape()) {
            return;
        }
        break;
    case ZLVARObjectType::none:
        break;
    }
    const auto animation = arObjectAnimationType(configuration);
    // This has to suit appear(): its fade is skipped at full opacity, and growth starts from scale
    // 0, so the object must not show at full size beforehand.
    setOpacity(animation == ZLVARPathObjectAnimationType::fade ? 0.0F : 1.0F);
    if (animation == ZLVARPathObjectAnimationType::scale) {
        setScale({0.0F, 0.0F, 0.0F});
    }
}

void ZLVARObject::appear() {
    const double duration = arObjectAnimationDuration(*_configuration);
    switch (arObjectAnimationType(*_configuration)) {
    case ZLVARPathObjectAnimationType::fade:
        if (getOpacity() < 1.0F) {
            runAction(ZLVSceneAction::fadeIn(duration));
        }
        break;
    case ZLVARPathObjectAnimationType::scale:
        // Unlike the fades, growing does not look at the current state: each call starts again
        // from scale 0.
        runAction(
            arObjectScaleAction(std::static_pointer_cast<ZLVARObject>(shared_from_this()), duration, true));
        break;
    case ZLVARPathObjectAnimationType::none:
        // Brings back an object that disappear() left at opacity 0; a newly built one is already
        // at 1.
        if (getOpacity() < 1.0F) {
            runAction(ZLVSceneAction::fadeIn(0.0));
        }
        break;
    }
}

void ZLVARObject::disappear() {
    const double duration = arObjectAnimationDuration(*_configuration);
    const std::weak_ptr<ZLVARObject> weakSelf = std::static_pointer_cast<ZLVARObject>(shared_from_this());
    ZLVSceneAction::Ptr leaving;
    switch (arObjectAnimationType(*_configuration)) {
    case ZLVARPathObjectAnimationType::fade:
        leaving = ZLVSceneAction::fadeOut(duration);
        break;
    case ZLVARPathObjectAnimationType::scale:
        leaving = arObjectScaleAction(weakSelf, duration, false);
        break;
    case ZLVARPathObjectAnimationType::none:
        // A fade of no length, so that this case too has an action to put at the head of the
        // sequence.
        leaving = ZLVSceneAction::fadeOut(0.0);
        break;
    }
    // The order matters: the animation ends before the node leaves its parent, and the completion
    // is called after the removal.
    runAction(ZLVSceneAction::sequence(
        {leaving, ZLVSceneAction::removeFromParentNode(), ZLVSceneAction::runBlock([weakSelf](ZLVSceneNode&) {
             // The locked pointer keeps the object alive to the end of the block, even if the
             // completion drops the last other reference to it.
             const auto self = weakSelf.lock();
             if (!self) {
                 return;
             }
             if (self->_removeCompletion) {
                 self->_removeCompletion();
             }
             // The endless turn is ended along with its flag, so the two stay in step.
             if (self->_isAnimating) {
                 self->removeActionForKey(kRotationActionKey);
                 self->_isAnimating = false;
             }
         })}));
}
