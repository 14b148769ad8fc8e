/*
 * Builds an object description from a property list dictionary, working down from the type to the
 * part that type needs and then to the optional child. A missing required part gives up the whole
 * object, while a bad child is simply left out.
 */
#include "ar/view/ZLVARObjectConfiguration.h"

#include "ar/view/ZLVARPropertyListFields.h"

ZLVARObjectConfiguration::ZLVARObjectConfiguration()
    : _animation(std::make_shared<ZLVARPathAnimationConfiguration>()) {}

std::shared_ptr<ZLVARObjectConfiguration>
ZLVARObjectConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    using Fields = ZLVARPropertyListFields;
    const auto type = Fields::enumeration<ZLVARObjectType>(dictionary, "type");
    const auto* animation = Fields::dictionary(dictionary, "animation");
    if (!type || !animation) {
        return nullptr;
    }
    auto object = std::make_shared<ZLVARObjectConfiguration>();
    object->_type = *type;
    // Never null, since the animation falls back to defaults for whatever it cannot read.
    object->_animation = ZLVARPathAnimationConfiguration::fromDictionary(*animation);
    // Only the part that matches the type is read; a "shape" dictionary in a file object is
    // ignored.
    if (*type == ZLVARObjectType::file) {
        const auto* file = Fields::dictionary(dictionary, "file");
        object->_file = file ? ZLVARObjectFileConfiguration::fromDictionary(*file) : nullptr;
        if (!object->_file) {
            return nullptr;
        }
    } else if (*type == ZLVARObjectType::shape) {
        const auto* shape = Fields::dictionary(dictionary, "shape");
        object->_shape = shape ? ZLVARObjectShapeConfiguration::fromDictionary(*shape) : nullptr;
        if (!object->_shape) {
            return nullptr;
        }
    }
    if (const auto* child = Fields::dictionary(dictionary, "childObject")) {
        // The child is read by the same rules and may have a child of its own, so the recursion
        // goes as deep as the dictionaries nest.
        object->_childObject = fromDictionary(*child);
    }
    return object;
}
