#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "DataManager": the age of cached content, uploads of native device facts, and the
// dispatch cycle of the network coordinator. Identifiers 1 and 2 are not used.
class __ZLVDataManagerConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVDataManagerConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVDataManagerConfiguration(const JsonValue& value);
};
