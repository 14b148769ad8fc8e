#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "UserInterface": how the map and routes are shown. Colours are six hexadecimal digits
// without a leading mark. Identifiers 2, 3 and 7 are not used.
class __ZLVUserInterfaceConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVUserInterfaceConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVUserInterfaceConfiguration(const JsonValue& value);
};
