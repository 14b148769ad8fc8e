/*
 * Reads a coin's repetition count and its object, both required.
 */
#include "ar/view/ZLVARPathCollectableConfiguration.h"

#include "ar/view/ZLVARPropertyListFields.h"

std::shared_ptr<ZLVARPathCollectableConfiguration>
ZLVARPathCollectableConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    using Fields = ZLVARPropertyListFields;
    // Only a missing or unreadable number fails; zero or a negative count is not turned down here.
    const auto repetitions = Fields::integer(dictionary, "numberOfRepetitions");
    if (!repetitions) {
        return nullptr;
    }
    const auto* object = Fields::dictionary(dictionary, "object");
    // The object follows the same rules as any other placed object, so a broken child alone does
    // not lose the coin.
    auto built = object ? ZLVARObjectConfiguration::fromDictionary(*object) : nullptr;
    if (!built) {
        return nullptr;
    }
    return std::shared_ptr<ZLVARPathCollectableConfiguration>(
        new ZLVARPathCollectableConfiguration(*repetitions, std::move(built)));
}
