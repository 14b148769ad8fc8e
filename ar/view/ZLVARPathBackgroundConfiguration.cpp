/*
 * Wraps the object of a background or scan layer, and yields nothing when that object is missing
 * or cannot be built.
 */
#include "ar/view/ZLVARPathBackgroundConfiguration.h"

#include "ar/view/ZLVARPropertyListFields.h"

std::shared_ptr<ZLVARPathBackgroundConfiguration>
ZLVARPathBackgroundConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    const auto* object = ZLVARPropertyListFields::dictionary(dictionary, "object");
    // A missing dictionary and one that does not build both end as null here.
    auto built = object ? ZLVARObjectConfiguration::fromDictionary(*object) : nullptr;
    if (!built) {
        return nullptr;
    }
    return std::shared_ptr<ZLVARPathBackgroundConfiguration>(
        new ZLVARPathBackgroundConfiguration(std::move(built)));
}
