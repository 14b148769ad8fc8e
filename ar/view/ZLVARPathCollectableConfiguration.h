#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "ar/view/ZLVARObjectConfiguration.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// A coin to collect along the AR path: its object, and how often it repeats (carried, read by nothing).
class ZLVARPathCollectableConfiguration {
public:
    // Fails (nothing) without a "numberOfRepetitions" number or an "object" dictionary that builds.
    static std::shared_ptr<ZLVARPathCollectableConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    int32_t numberOfRepetitions() const { return _numberOfRepetitions; }
    const std::shared_ptr<ZLVARObjectConfiguration>& object() const { return _object; }

private:
    ZLVARPathCollectableConfiguration(int32_t numberOfRepetitions,
                                      std::shared_ptr<ZLVARObjectConfiguration> object)
        : _numberOfRepetitions(numberOfRepetitions), _object(std::move(object)) {}

    const int32_t _numberOfRepetitions;
    std::shared_ptr<ZLVARObjectConfiguration> _object;
};
