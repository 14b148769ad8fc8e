/*
 * Reads an animation and fills gaps with defaults.
 */
#include "ar/view/ZLVARPathAnimationConfiguration.h"

#include "ar/view/ZLVARPropertyListFields.h"

std::shared_ptr<ZLVARPathAnimationConfiguration>
ZLVARPathAnimationConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    using Fields = ZLVARPropertyListFields;
    // Each field falls back by itself: a dictionary with only a duration of 0.5 gives a fade of
    // 0.5 seconds.
    return std::make_shared<ZLVARPathAnimationConfiguration>(
        Fields::enumeration<ZLVARPathObjectAnimationType>(dictionary, "type")
            .value_or(ZLVARPathObjectAnimationType::fade),
        Fields::singleFloat(dictionary, "duration").value_or(1.0));
}
