#pragma once

#include "platform/ui/scene/ZLVScenePhysicsContact.h"

// What the physics world tells about contacts. Every callback has an empty default body.
class ZLVScenePhysicsContactDelegate {
public:
    virtual ~ZLVScenePhysicsContactDelegate() = default;
    virtual void onPhysicsContactBegan(const ZLVScenePhysicsContact& contact) { (void)contact; }
};
