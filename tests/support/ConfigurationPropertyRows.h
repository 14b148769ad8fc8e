/*
 * Turns the public configuration's property table into an array of rows for tests to loop over,
 * and reads the same items from the engine for comparison. A row's function pointers find the
 * section object through an overload of sectionOf, then call the generated getter or setter.
 * engineSection and engineValue take the other road, straight to the engine section by name, key
 * and kind. Both roads end in a Value, so results can be compared whatever the property's type.
 */
#pragma once

// The public configuration's property table as test data: each row with its generated getter on a
// configuration and on a mutable one, and its generated setter where the mutable class has one. Shared
// by the configuration tests and the facade's.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "api/ZLVAnalyticsConfiguration.h"
#include "api/ZLVConfiguration.h"
#include "api/ZLVConfigurationProperties.h"
#include "api/ZLVMutableAnalyticsConfiguration.h"
#include "api/ZLVMutableConfiguration.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationSection.h"

namespace configuration_rows {

using TextList = std::vector<std::map<int32_t, std::string>>;
using Value = std::variant<bool, int32_t, uint64_t, float, std::string, TextList>;
using Kind = ZLVConfigurationProperties::Kind;

// Finds an engine section by the name that a GeneratedRow carries in `section`. The names must
// stay spelled as in the ZLV...Configuration classes, because the row's text comes from the same
// token that forms the class name.
inline std::shared_ptr<__ZLVConfigurationSection> engineSection(const __ZLVConfiguration& configuration,
                                                                const std::string& section) {
    const std::map<std::string, std::shared_ptr<__ZLVConfigurationSection>> sections{
        {"Analytics", configuration.getAnalyticsConfiguration()},
        {"AppStateManager", configuration.getAppStateManagerConfiguration()},
        {"AugmentingReality", configuration.getAugmentingRealityConfiguration()},
        {"DataManager", configuration.getDataManagerConfiguration()},
        {"GeofenceManager", configuration.getGeofenceManagerConfiguration()},
        {"LocationSharing", configuration.getLocationSharingConfiguration()},
        {"PathManager", configuration.getPathManagerConfiguration()},
        {"PoiManager", configuration.getPoiManagerConfiguration()},
        {"PositionManager", configuration.getPositionManagerConfiguration()},
        {"Sdk", configuration.getSdkConfiguration()},
        {"UserInterface", configuration.getUserInterfaceConfiguration()},
    };
    // at() throws std::out_of_range for a name that isn't listed, so a new section in the table
    // needs an entry above too.
    return sections.at(section);
}

// The engine item of `key` read by the engine getter of `kind`, in the public type.
inline Value engineValue(const __ZLVConfigurationSection& section, const std::string& key, Kind kind) {
    // Two Values are equal only when they hold the same alternative, so each case has to produce
    // exactly the public type.
    switch (kind) {
    case Kind::Boolean:
        return section.getBoolean(key);
    case Kind::Int:
        return static_cast<int32_t>(section.getInteger(key));
    case Kind::Unsigned:
        // Int and Unsigned share the engine's integer getter. A negative item would wrap here: -1
        // becomes 18446744073709551615.
        return static_cast<uint64_t>(section.getInteger(key));
    case Kind::Float:
        // Rounds to float precision, so that the result can equal a public float: 0.1 as a double
        // differs from 0.1f.
        return static_cast<float>(section.getFloat(key));
    case Kind::Text:
        return section.getString(key);
    case Kind::TextList: {
        TextList list;
        // Named so that the list outlives the loop over what value() returns.
        const __ZLVStringList holder = section.getStringList(key);
        for (const auto& [index, text] : holder.value()) {
            // One map per text, with its index as the single key: the pairs 0 "a" and 1 "b" become
            // a list of two maps, {0: "a"} and {1: "b"}.
            list.push_back({{index, text}});
        }
        return list;
    }
    }
    // Reached only when `kind` matches none of the cases above.
    return false;
}

// The section objects of the two configurations; the analytics section, which neither exposes, made over
// the same engine configuration.
template <class T> using Tag = std::type_identity<T>;
// Makes two overloads for a section, one per configuration class. The empty Tag argument picks the
// overload by the section class wanted, as a return type alone can't. For Sdk, both call
// sdkConfiguration(), one for the read-only section class and one for the mutable class.
#define ZLV_TEST_SECTION_OF(Section, accessor)                                                               \
    inline std::shared_ptr<ZLV##Section##Configuration> sectionOf(const ZLVConfiguration& c,                 \
                                                                  Tag<ZLV##Section##Configuration>) {        \
        return c.accessor();                                                                                 \
    }                                                                                                        \
    inline std::shared_ptr<ZLVMutable##Section##Configuration> sectionOf(                                    \
        const ZLVMutableConfiguration& c, Tag<ZLVMutable##Section##Configuration>) {                         \
        return c.accessor();                                                                                 \
    }
// A section in the table needs a sectionOf for both of its classes, or its rows won't compile.
ZLV_TEST_SECTION_OF(AppStateManager, appStateManagerConfiguration)
ZLV_TEST_SECTION_OF(AugmentingReality, augmentingRealityConfiguration)
ZLV_TEST_SECTION_OF(DataManager, dataManagerConfiguration)
ZLV_TEST_SECTION_OF(GeofenceManager, geofenceManagerConfiguration)
ZLV_TEST_SECTION_OF(LocationSharing, locationSharingConfiguration)
ZLV_TEST_SECTION_OF(PathManager, pathManagerConfiguration)
ZLV_TEST_SECTION_OF(PoiManager, poiManagerConfiguration)
ZLV_TEST_SECTION_OF(PositionManager, positionManagerConfiguration)
ZLV_TEST_SECTION_OF(Sdk, sdkConfiguration)
ZLV_TEST_SECTION_OF(UserInterface, userInterfaceConfiguration)
#undef ZLV_TEST_SECTION_OF
inline std::shared_ptr<ZLVAnalyticsConfiguration> sectionOf(const ZLVConfiguration& c,
                                                            Tag<ZLVAnalyticsConfiguration>) {
    return ZLVAnalyticsConfiguration::initWithMultiplatformConfiguration(
        c.multiplatformConfiguration()->getAnalyticsConfiguration());
}
inline std::shared_ptr<ZLVMutableAnalyticsConfiguration> sectionOf(const ZLVMutableConfiguration& c,
                                                                   Tag<ZLVMutableAnalyticsConfiguration>) {
    return ZLVMutableAnalyticsConfiguration::initWithMultiplatformConfiguration(
        c.multiplatformConfiguration()->getAnalyticsConfiguration());
}

// Every row of the table through the generated members: the getter on a configuration and on a mutable
// one, and the setter where the mutable class has one (false where it has none).
struct GeneratedRow {
    const char* section;
    const char* property;
    const char* item;
    Kind kind;
    Value (*read)(const ZLVConfiguration&);
    Value (*readMutable)(const ZLVMutableConfiguration&);
    // The configuration is const and can still be written, because the setter is called on the
    // section behind the pointer from sectionOf. Where there is a setter, the Value must hold the
    // type of the row's kind, or std::get throws std::bad_variant_access.
    bool (*write)(const ZLVMutableConfiguration&, const Value&);
};

// Calls set<Property> when the section class declares it.
#define ZLV_TEST_WRITE(Property, RowKind)                                                                    \
    []<class S>(S& target, const Value& written) {                                                           \
        using T = ZLV_CONFIGURATION_TYPE_##RowKind;                                                          \
        if constexpr (requires(S & s, T t) { s.set##Property(t); }) {                                        \
            target.set##Property(std::get<T>(written));                                                      \
            return true;                                                                                     \
        } else {                                                                                             \
            (void)target;                                                                                    \
            (void)written;                                                                                   \
            return false;                                                                                    \
        }                                                                                                    \
    }
// Expands to one initializer with its trailing comma, so that rows can follow each other in the
// array. RowAccess isn't read: whether a setter exists is found from the class itself, by a
// requires expression. That sits in a lambda template because outside a template a missing setter
// would be a compile error, not false. The temporary section pointer lives until the setter has
// returned.
#define ZLV_TEST_ROW(Section, property, Property, RowKind, item, RowAccess)                                  \
    GeneratedRow{#Section,                                                                                   \
                 #property,                                                                                  \
                 #item,                                                                                      \
                 Kind::RowKind,                                                                              \
                 [](const ZLVConfiguration& c) {                                                             \
                     return Value(sectionOf(c, Tag<ZLV##Section##Configuration>{})->property());             \
                 },                                                                                          \
                 [](const ZLVMutableConfiguration& c) {                                                      \
                     return Value(sectionOf(c, Tag<ZLVMutable##Section##Configuration>{})->property());      \
                 },                                                                                          \
                 [](const ZLVMutableConfiguration& c, const Value& value) {                                  \
                     return ZLV_TEST_WRITE(Property, RowKind)(                                               \
                         *sectionOf(c, Tag<ZLVMutable##Section##Configuration>{}), value);                   \
                 }},
// ZLV_CONFIGURATION_ROWS is handed the row macro and applies it to its rows, so a property added
// to that table appears here without an edit. `inline` gives the test files that include this
// header one shared array.
inline const GeneratedRow kGeneratedRows[] = {ZLV_CONFIGURATION_ROWS(ZLV_TEST_ROW)};
#undef ZLV_TEST_ROW
#undef ZLV_TEST_WRITE

} // namespace configuration_rows
