/*
 * Reads the shape word of a shape object and yields nothing when it is missing or unknown, which
 * makes ZLVARObjectConfiguration drop the whole object.
 */
#include "ar/view/ZLVARObjectShapeConfiguration.h"

#include "ar/view/ZLVARPropertyListFields.h"

std::shared_ptr<ZLVARObjectShapeConfiguration>
ZLVARObjectShapeConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    const auto type = ZLVARPropertyListFields::enumeration<ZLVARPathObjectShapeType>(dictionary, "type");
    if (!type) {
        return nullptr;
    }
    return std::shared_ptr<ZLVARObjectShapeConfiguration>(new ZLVARObjectShapeConfiguration(*type));
}
