/*
 * Builds the directional part from its "object" dictionary; a missing dictionary and one that does
 * not build both give nullptr, so a part that exists was made with an object.
 */
#include "ar/view/ZLVARPathDirectionalConfiguration.h"

#include "ar/view/ZLVARPropertyListFields.h"

std::shared_ptr<ZLVARPathDirectionalConfiguration>
ZLVARPathDirectionalConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    const auto* object = ZLVARPropertyListFields::dictionary(dictionary, "object");
    auto built = object ? ZLVARObjectConfiguration::fromDictionary(*object) : nullptr;
    if (!built) {
        return nullptr;
    }
    return std::shared_ptr<ZLVARPathDirectionalConfiguration>(
        new ZLVARPathDirectionalConfiguration(std::move(built)));
}
