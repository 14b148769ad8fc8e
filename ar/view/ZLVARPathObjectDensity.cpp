/*
 * Reads the two ratios without comparing them or limiting their range; ZLVARPathLayerConfiguration
 * compares the object counts they lead to, not the ratios themselves.
 */
#include "ar/view/ZLVARPathObjectDensity.h"

#include "ar/view/ZLVARPropertyListFields.h"

std::shared_ptr<ZLVARPathObjectDensity>
ZLVARPathObjectDensity::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    const auto max = ZLVARPropertyListFields::singleFloat(dictionary, "max");
    const auto min = ZLVARPropertyListFields::singleFloat(dictionary, "min");
    if (!max || !min) {
        return nullptr;
    }
    return std::shared_ptr<ZLVARPathObjectDensity>(
        new ZLVARPathObjectDensity(static_cast<float>(*max), static_cast<float>(*min)));
}
