#pragma once

#include <memory>
#include <utility>

#include "ar/view/ZLVARObjectConfiguration.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// The object a directional layer places (an arrow pointing the way), or the one a scan layer may add.
class ZLVARPathDirectionalConfiguration {
public:
    // Fails (nothing) without an "object" dictionary that builds.
    static std::shared_ptr<ZLVARPathDirectionalConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    const std::shared_ptr<ZLVARObjectConfiguration>& object() const { return _object; }

private:
    explicit ZLVARPathDirectionalConfiguration(std::shared_ptr<ZLVARObjectConfiguration> object)
        : _object(std::move(object)) {}

    std::shared_ptr<ZLVARObjectConfiguration> _object;
};
