#pragma once

#include <memory>

#include "ar/view/ZLVARObjectFileConfiguration.h"
#include "ar/view/ZLVARObjectShapeConfiguration.h"
#include "ar/view/ZLVARObjectType.h"
#include "ar/view/ZLVARPathAnimationConfiguration.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// What one object placed along the AR path is made of: a scene file's node, a named shape or nothing;
// how it comes into view; and an optional second object placed inside it. Immutable.
class ZLVARObjectConfiguration {
public:
    // An empty object (type none), shown at once, without file, shape or child.
    ZLVARObjectConfiguration();

    // Fails (nothing) without a "type" word among "file", "shape" and "none", without an "animation"
    // dictionary, or, for a file or shape object, without a "file" or "shape" dictionary that builds.
    // A "childObject" dictionary that does not build leaves no child; the object stays.
    static std::shared_ptr<ZLVARObjectConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    ZLVARObjectType type() const { return _type; }
    const std::shared_ptr<ZLVARPathAnimationConfiguration>& animation() const { return _animation; }
    // Set for a file object only.
    const std::shared_ptr<ZLVARObjectFileConfiguration>& file() const { return _file; }
    // Set for a shape object only.
    const std::shared_ptr<ZLVARObjectShapeConfiguration>& shape() const { return _shape; }
    const std::shared_ptr<ZLVARObjectConfiguration>& childObject() const { return _childObject; }

private:
    ZLVARObjectType _type = ZLVARObjectType::none;
    std::shared_ptr<ZLVARPathAnimationConfiguration> _animation;
    std::shared_ptr<ZLVARObjectFileConfiguration> _file;
    std::shared_ptr<ZLVARObjectShapeConfiguration> _shape;
    std::shared_ptr<ZLVARObjectConfiguration> _childObject;
};
