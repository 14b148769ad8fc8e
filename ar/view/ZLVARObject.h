#pragma once

#include <functional>
#include <memory>

#include "ar/view/ZLVARObjectConfiguration.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/scene/ZLVSceneVector3.h"

// One object the AR view places on the floor along the route: an arrow, a tile or a coin of a path
// layer, a tile of the floor scan, a coin of the collecting game, and the base of the signs. It is made of
// what its object configuration describes (a node of a scene file, loaded through the shared
// ZLVARSceneManager, with an optional child object turned along the path), comes into view with
// appear() and leaves the scene with disappear(), each animated as the configuration's animation says.
//
// A FILE OBJECT WHOSE NODE CANNOT BE LOADED STAYS WITHOUT CHILD, FULLY OPAQUE AT UNIT SCALE, whatever its
// animation: it never starts transparent or shrunk, so nothing waits for it to show.
//
// Animations run as scene actions on the main loop's clock. Made only through make() (or makeEmpty()),
// so the object is in a shared pointer before it takes children. Main thread only.
class ZLVARObject : public ZLVSceneNode {
public:
    // The key of the repeating rotation the sign controllers run on an object.
    static constexpr const char* kRotationActionKey = "rotation";

    // A placeholder that only reserves a grid cell: empty configuration (type none), no child, opaque,
    // unit scale, isEmpty true.
    static std::shared_ptr<ZLVARObject> makeEmpty();
    // An object of `configuration` at `position` (metres, in its future parent's frame) heading `angle`
    // (radians about the vertical axis), its content loaded and its starting state set.
    static std::shared_ptr<ZLVARObject> make(std::shared_ptr<const ZLVARObjectConfiguration> configuration,
                                             const ZLVSceneVector3& position, double angle);

    // Radians about the vertical axis; the layout sets it again for objects it keeps.
    double angle() const { return _angle; }
    void setAngle(double angle) { _angle = angle; }
    // Called once the object has left the scene through disappear().
    void setRemoveCompletion(std::function<void()> completion) { _removeCompletion = std::move(completion); }
    // Set by the collecting game once the user has touched the object; such an object is not put back.
    bool hadCollision() const { return _hadCollision; }
    void setHadCollision(bool hadCollision) { _hadCollision = hadCollision; }
    bool isEmpty() const { return _isEmpty; }
    const std::shared_ptr<const ZLVARObjectConfiguration>& configuration() const { return _configuration; }
    // Whether the action kRotationActionKey runs (set by the sign controllers).
    bool isAnimating() const { return _isAnimating; }
    void setIsAnimating(bool isAnimating) { _isAnimating = isAnimating; }

    // Brings the object into view: a fading or instant object only when not yet opaque; a growing one
    // always (it starts at zero scale).
    virtual void appear();
    // One sequence: the leaving animation, removal from the parent, then the remove completion and the
    // end of a running rotation.
    virtual void disappear();

protected:
    ZLVARObject(std::shared_ptr<const ZLVARObjectConfiguration> configuration, double angle, bool isEmpty);

private:
    // Loads the described node and child, then sets the starting opacity and scale.
    void buildContent();

    double _angle = 0.0;
    std::function<void()> _removeCompletion;
    bool _hadCollision = false;
    const bool _isEmpty;
    const std::shared_ptr<const ZLVARObjectConfiguration> _configuration;
    bool _isAnimating = false;
};
