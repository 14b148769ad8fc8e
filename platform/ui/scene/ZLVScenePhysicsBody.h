#pragma once

#include <cstdint>

// What a node takes part in physics with. The body has no shape of its own: contact tests use the node's
// geometry (ZLVScenePhysicsWorld). Two bodies are tested for contact when either one's category mask
// shares a bit with the other's contact test mask. A plain value; a node's clone gets a copy.
struct ZLVScenePhysicsBody {
    enum class Type { staticBody, dynamicBody, kinematicBody };

    Type type = Type::staticBody;
    uint32_t categoryBitMask = 1;
    uint32_t contactTestBitMask = 0;

    // Whether the pair is tested for contact.
    static bool testsContact(const ZLVScenePhysicsBody& a, const ZLVScenePhysicsBody& b) {
        return (a.categoryBitMask & b.contactTestBitMask) != 0 ||
               (b.categoryBitMask & a.contactTestBitMask) != 0;
    }
};
