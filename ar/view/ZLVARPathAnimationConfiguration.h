#pragma once

#include <memory>

#include "ar/view/ZLVARPathObjectAnimationType.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// How a placed object comes into view, and in how many seconds. Immutable.
class ZLVARPathAnimationConfiguration {
public:
    // No animation, no time: the object shows at once.
    ZLVARPathAnimationConfiguration() = default;
    ZLVARPathAnimationConfiguration(ZLVARPathObjectAnimationType type, double duration)
        : _type(type), _duration(duration) {}

    // Never fails: "type" is fade unless it names another case, "duration" (seconds) 1 unless a number.
    static std::shared_ptr<ZLVARPathAnimationConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    ZLVARPathObjectAnimationType type() const { return _type; }
    double duration() const { return _duration; } // seconds

private:
    ZLVARPathObjectAnimationType _type = ZLVARPathObjectAnimationType::none;
    double _duration = 0.0;
};
