#pragma once

#include <memory>
#include <utility>

#include "ar/view/ZLVARObjectConfiguration.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// The object a background or scan layer places.
class ZLVARPathBackgroundConfiguration {
public:
    // Fails (nothing) without an "object" dictionary that builds.
    static std::shared_ptr<ZLVARPathBackgroundConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    const std::shared_ptr<ZLVARObjectConfiguration>& object() const { return _object; }

private:
    explicit ZLVARPathBackgroundConfiguration(std::shared_ptr<ZLVARObjectConfiguration> object)
        : _object(std::move(object)) {}

    std::shared_ptr<ZLVARObjectConfiguration> _object;
};
