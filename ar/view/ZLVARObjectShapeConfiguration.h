#pragma once

#include <memory>

#include "ar/view/ZLVARPathObjectShapeType.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// The shape a shape object names. The configuration editor changes it in place.
class ZLVARObjectShapeConfiguration {
public:
    // "type" is a required word among the shape words.
    static std::shared_ptr<ZLVARObjectShapeConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    ZLVARPathObjectShapeType type() const { return _type; }
    void setType(ZLVARPathObjectShapeType type) { _type = type; }

private:
    explicit ZLVARObjectShapeConfiguration(ZLVARPathObjectShapeType type) : _type(type) {}

    ZLVARPathObjectShapeType _type;
};
