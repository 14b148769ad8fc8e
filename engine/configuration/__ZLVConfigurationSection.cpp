/*
 * Keeps configuration items in one map per value type, keyed by a numeric identifier, with side
 * tables for names, aliases, read-only flags, descriptions and tags. Items must be registered
 * first; reading, loading and merging work on registered identifiers and do not create new ones.
 * Access by name resolves the lower-cased key to an identifier and then goes to the typed map.
 * Writes meet in set(), but the mutability check sits in setByKey(), so documents and merges can
 * also fill an immutable section. Merging and withdrawing work on a copy and leave both inputs
 * unchanged.
 */
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVUnset.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/JsonValue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"

namespace {

// Compared with a section's identifier in loadMember to decide whether unknown keys are worth a
// log line.
const char* const kSdkSectionIdentifier = "SDK";

// Goes with the field list in serialization(): it marks the record layout that is written and read
// there.
constexpr uint32_t kConfigurationSectionVersionWord = ZLV::versionWord("__ZLVConfigurationSection", 7);

} // namespace

// `isMutable` limits the setters that take a key. It does not stop registration, loading from JSON
// or merging.
__ZLVConfigurationSection::__ZLVConfigurationSection(std::string identifier, bool isMutable)
    : _identifier(std::move(identifier)), _isMutable(isMutable) {}

// ---- Registration -------------------------------------------------------------------------------

template <typename Holder>
bool __ZLVConfigurationSection::addItem(Items<Holder>& items, int32_t identifier, const std::string& key,
                                        const std::string& description,
                                        const typename Holder::ValueType& value, bool isReadOnly,
                                        bool hasValue, const Tags& tags) {
    // `_isReadOnly` has an entry for every registered item of whatever type, so it serves as the
    // register of identifiers. Testing it keeps one identifier from landing in two typed maps.
    if (_isReadOnly.contains(identifier)) {
        ZLV_LOG_ERROR("Key %d already exists, cannot add config item %s", identifier, key.c_str());
        return false;
    }
    const std::string lowerKey = __ZLVStringHelper::toLower(key);
    // Keys are compared in lower case, so "Timeout" and "timeout" are the same item. Both tests
    // come before the first insertion, so a refused item leaves no partial entries behind.
    if (_aliases.contains(lowerKey)) {
        ZLV_LOG_WARNING("Config item %s is already added, skipping", key.c_str());
        return false;
    }
    items.try_emplace(identifier, value, hasValue);
    _isReadOnly.try_emplace(identifier, isReadOnly);
    _aliases.try_emplace(lowerKey, identifier);
    // Keeps the spelling given at registration for getName() and the log lines, while `_aliases`
    // holds the lower-case form.
    _names.try_emplace(identifier, key);
    _descriptions.try_emplace(identifier, description);
    _extraAttributes.try_emplace(identifier, tags);
    if (!hasValue) {
        // An item registered without a value is recorded as required.
        _requiredItems.insert(identifier);
    }
    // Each identifier belongs in exactly one typed map, so the sizes must add up: three integers
    // and two strings need five entries in `_isReadOnly`. A mismatch is only logged; the item
    // stays registered and the method returns true.
    const size_t typedItems = _integerValues.size() + _floatValues.size() + _stringValues.size() +
                              _booleanValues.size() + _stringListValues.size();
    if (typedItems != _isReadOnly.size()) {
        ZLV_LOG_ERROR("Size mismatch after adding config item %s", key.c_str());
    }
    return true;
}

bool __ZLVConfigurationSection::addInteger(int32_t identifier, const std::string& key,
                                           const std::string& description, bool isPublic, int32_t value,
                                           const Tags& tags) {
    // The public flag is inverted into the read-only flag: an item that is not public is refused
    // by setters that check it, yet a document can still set it. The value is widened because
    // integer items are held as 64-bit.
    return addItem(_integerValues, identifier, key, description, int64_t{value}, !isPublic, true, tags);
}

bool __ZLVConfigurationSection::addFloat(int32_t identifier, const std::string& key,
                                         const std::string& description, bool isPublic, double value,
                                         const Tags& tags) {
    return addItem(_floatValues, identifier, key, description, value, !isPublic, true, tags);
}

bool __ZLVConfigurationSection::addBoolean(int32_t identifier, const std::string& key,
                                           const std::string& description, bool isPublic, bool value,
                                           const Tags& tags) {
    return addItem(_booleanValues, identifier, key, description, value, !isPublic, true, tags);
}

bool __ZLVConfigurationSection::addString(int32_t identifier, const std::string& key,
                                          const std::string& description, bool isPublic,
                                          const std::string& value, const Tags& tags) {
    return addItem(_stringValues, identifier, key, description, value, !isPublic, true, tags);
}

bool __ZLVConfigurationSection::addString(int32_t identifier, const std::string& key,
                                          const std::string& description, bool isPublic, const Tags& tags) {
    // This overload gives no default, so the item counts as required; the empty string only fills
    // the holder.
    return addItem(_stringValues, identifier, key, description, std::string(), !isPublic, false, tags);
}

bool __ZLVConfigurationSection::addStringList(int32_t identifier, const std::string& key,
                                              const std::string& description, bool isPublic,
                                              const Tags& tags) {
    return addItem(_stringListValues, identifier, key, description, {}, !isPublic, false, tags);
}

bool __ZLVConfigurationSection::addItemAlias(const std::string& alias, int32_t identifier) {
    if (!_isReadOnly.contains(identifier)) {
        ZLV_LOG_ERROR("Config item with key %d does not exist", identifier);
        return false;
    }
    // Unlike addItem, this overwrites: an alias that is already in use, even as another item's own
    // key, leads to the given identifier from now on. `_names` is untouched, so log lines keep the
    // registered name.
    _aliases[__ZLVStringHelper::toLower(alias)] = identifier;
    return true;
}

// ---- Lookup ---------------------------------------------------------------------------------------

int32_t __ZLVConfigurationSection::getKey(std::string_view key, bool log) const {
    // Readers call this on every read of a setting: lower-case into a buffer on the stack.
    char buffer[kStackKeyLength];
    // Declared outside the branch because `lowerKey` may point into it until the lookup below is
    // done.
    std::string heapLowerKey;
    std::string_view lowerKey;
    // A key that fills the buffer exactly still fits, since a string_view needs no terminating
    // zero.
    if (key.size() <= sizeof buffer) {
        // Must give the same text as __ZLVStringHelper::toLower, which produced the stored keys,
        // or short keys would not be found. Only A to Z change: 'T' is 84, and 84 - 65 + 97 = 116,
        // which is 't'.
        std::transform(key.begin(), key.end(), buffer,
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        lowerKey = std::string_view(buffer, key.size());
    } else {
        heapLowerKey = __ZLVStringHelper::toLower(key);
        lowerKey = heapLowerKey;
    }
    const auto found = _aliases.find(lowerKey);
    if (found != _aliases.end()) {
        return found->second;
    }
    if (log) {
        // The view need not end in a zero, so its length is passed along with the pointer.
        ZLV_LOG_WARNING("Config item %.*s does not exist", static_cast<int>(key.size()), key.data());
    }
    return kNoItem;
}

std::string __ZLVConfigurationSection::getName(int32_t identifier) const {
    const auto found = _names.find(identifier);
    if (found != _names.end()) {
        return found->second;
    }
    ZLV_LOG_ERROR("Config item with key %d does not exist", identifier);
    return {};
}

template <typename Holder>
typename Holder::ValueType __ZLVConfigurationSection::get(const Items<Holder>& items, int32_t identifier,
                                                          const typename Holder::ValueType& fallback) const {
    // Only the map of the requested type is searched and nothing is converted. Asking for an
    // integer item as a float logs a different type and returns the fallback.
    const auto found = items.find(identifier);
    if (found != items.end()) {
        return found->second.value();
    }
    // A stored section may be inconsistent (an identifier without its name): such an item is missing.
    const auto name = _names.find(identifier);
    // Tells an item held under another type from one that is not registered; both end in the
    // fallback, and only the log line differs.
    if (_isReadOnly.contains(identifier) && name != _names.end()) {
        ZLV_LOG_WARNING("Config item %s has a different type", name->second.c_str());
    } else {
        ZLV_LOG_ERROR("Config item with key %d does not exist", identifier);
    }
    return fallback;
}

int64_t __ZLVConfigurationSection::getInteger(int32_t identifier) const {
    // The caller cannot tell a missing item from one that really holds ZLV::kUnset, except by the
    // log.
    return get(_integerValues, identifier, int64_t{ZLV::kUnset});
}

double __ZLVConfigurationSection::getFloat(int32_t identifier) const {
    return get(_floatValues, identifier, ZLV::kUnsetReal);
}

std::string __ZLVConfigurationSection::getString(int32_t identifier) const {
    return get(_stringValues, identifier, std::string());
}

bool __ZLVConfigurationSection::getBoolean(int32_t identifier) const {
    return get(_booleanValues, identifier, false);
}

__ZLVStringList __ZLVConfigurationSection::getStringList(int32_t identifier) const {
    return __ZLVStringList(get(_stringListValues, identifier, {}), false);
}

__ZLVTime::Duration __ZLVConfigurationSection::getDuration(int32_t identifier) const {
    // Durations are stored as float items. The fallback is 0.0 and not ZLV::kUnsetReal, so a
    // missing item does not turn the unset marker into a length of time.
    return __ZLVTime::toDuration(get(_floatValues, identifier, 0.0));
}

int64_t __ZLVConfigurationSection::getInteger(std::string_view key) const {
    // getKey has already logged an unknown key, so the fallback is returned directly; going on
    // with kNoItem would log a second error. The other getters by key work the same way.
    const int32_t identifier = getKey(key, true);
    return identifier == kNoItem ? int64_t{ZLV::kUnset} : getInteger(identifier);
}

double __ZLVConfigurationSection::getFloat(std::string_view key) const {
    const int32_t identifier = getKey(key, true);
    return identifier == kNoItem ? ZLV::kUnsetReal : getFloat(identifier);
}

std::string __ZLVConfigurationSection::getString(std::string_view key) const {
    const int32_t identifier = getKey(key, true);
    return identifier == kNoItem ? std::string() : getString(identifier);
}

bool __ZLVConfigurationSection::getBoolean(std::string_view key) const {
    const int32_t identifier = getKey(key, true);
    return identifier == kNoItem ? false : getBoolean(identifier);
}

__ZLVStringList __ZLVConfigurationSection::getStringList(std::string_view key) const {
    const int32_t identifier = getKey(key, true);
    return identifier == kNoItem ? __ZLVStringList() : getStringList(identifier);
}

// ---- Update ---------------------------------------------------------------------------------------

template <typename Holder, typename Value>
bool __ZLVConfigurationSection::set(Items<Holder>& items, int32_t identifier, const Value& value,
                                    bool checkReadOnly) {
    const auto readOnly = _isReadOnly.find(identifier);
    const auto name = _names.find(identifier);
    // As in get: an item of an inconsistent stored section without its name is missing.
    if (readOnly == _isReadOnly.end() || name == _names.end()) {
        ZLV_LOG_ERROR("Config item with key %d does not exist", identifier);
        return false;
    }
    // The flag comes from the section being written to. Loading passes false for `checkReadOnly`,
    // which lets a document set items that are closed to other setters.
    if (checkReadOnly && readOnly->second) {
        ZLV_LOG_WARNING("Config item %s is read-only", name->second.c_str());
        return false;
    }
    const auto found = items.find(identifier);
    // Nothing is inserted here, so a write cannot give an item a second type and the size rule
    // checked in addItem still holds.
    if (found == items.end()) {
        ZLV_LOG_WARNING("Config item %s has a different type", name->second.c_str());
        return false;
    }
    // A whole holder is taken over through assign(), while a bare value is first converted to the
    // holder's value type and then assigned.
    if constexpr (std::is_same_v<Value, Holder>) {
        found->second.assign(value);
    } else {
        found->second = typename Holder::ValueType(value);
    }
    return true;
}

template <typename Holder, typename Value>
bool __ZLVConfigurationSection::setByKey(Items<Holder>& items, const std::string& key, const Value& value,
                                         bool checkReadOnly) {
    // Tested before the key is looked up, so on an immutable section even an unknown key reports
    // immutability.
    if (!_isMutable) {
        ZLV_LOG_WARNING("Configuration is immutable, won't set config item %s", key.c_str());
        return false;
    }
    const int32_t identifier = getKey(key, true);
    if (identifier == kNoItem) {
        return false;
    }
    return set(items, identifier, value, checkReadOnly);
}

bool __ZLVConfigurationSection::setInteger(const std::string& key, int32_t value, bool checkReadOnly) {
    return setByKey(_integerValues, key, int64_t{value}, checkReadOnly);
}

bool __ZLVConfigurationSection::setFloat(const std::string& key, double value, bool checkReadOnly) {
    return setByKey(_floatValues, key, value, checkReadOnly);
}

bool __ZLVConfigurationSection::setString(const std::string& key, const std::string& value,
                                          bool checkReadOnly) {
    return setByKey(_stringValues, key, value, checkReadOnly);
}

bool __ZLVConfigurationSection::setBoolean(const std::string& key, bool value, bool checkReadOnly) {
    return setByKey(_booleanValues, key, value, checkReadOnly);
}

// ---- Configuration documents ----------------------------------------------------------------------

bool __ZLVConfigurationSection::loadFromJson(const JsonValue& value) {
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("[%s] Configuration section is not a JSON object, ignoring it", _identifier.c_str());
        return false;
    }
    // An empty object runs no iteration and still counts as loaded. When two members lead to the
    // same item, for example by a key and its alias, the one later in the list wins.
    for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
        // The try block sits inside the loop so that one bad member costs only itself: if the
        // first of three fails, the other two are still loaded, and the method returns true.
        try {
            loadMember(member->key, member->value);
        } catch (const __ZLVJsonDataError&) {
            ZLV_LOG_WARNING("Failed to parse config item %s", member->key);
        }
    }
    return true;
}

void __ZLVConfigurationSection::loadMember(const char* key, const JsonValue& value) {
    // Logging is off here because whether an unknown key deserves a line depends on the section,
    // which is decided below.
    const int32_t identifier = getKey(key, false);
    if (identifier == kNoItem) {
        // The SDK section is read from the top level of a configuration document, beside every other
        // member, so unknown keys are expected there.
        if (_identifier != kSdkSectionIdentifier) {
            ZLV_LOG_INFO("[%s] Ignoring non-existent config item %s", _identifier.c_str(), key);
        }
        return;
    }
    // The typed map that holds the identifier decides how the JSON value is read. Conversion comes
    // before set(), so a value that throws leaves the item as it was.
    if (_integerValues.contains(identifier)) {
        set(_integerValues, identifier, int64_t{__ZLVJsonHelper::intFromJsonValue(value)}, false);
    } else if (_stringValues.contains(identifier)) {
        // Other JSON types are not turned into text: the number 5 for a string item is rejected,
        // not stored as "5".
        if (value.getTag() != JSON_STRING) {
            ZLV_LOG_WARNING("[%s] Unexpected data type for config item %s", _identifier.c_str(), key);
            throw __ZLVJsonDataError("err_json_format");
        }
        set(_stringValues, identifier, std::string(value.toString()), false);
    } else if (_floatValues.contains(identifier)) {
        const double number = __ZLVJsonHelper::doubleFromJsonValue(value);
        // Texts such as "nan" or "1e999" read as non-finite numbers, which no item can mean and
        // which would make every later conversion to an integer undefined.
        if (!std::isfinite(number)) {
            ZLV_LOG_WARNING("[%s] Config item %s is not a finite number", _identifier.c_str(), key);
            throw __ZLVJsonDataError("err_json_format");
        }
        set(_floatValues, identifier, number, false);
    } else if (_booleanValues.contains(identifier)) {
        set(_booleanValues, identifier, __ZLVJsonHelper::boolFromJsonValue(value), false);
    } else if (_stringListValues.contains(identifier)) {
        // Stored whole: the list read, an empty default, holding a value and set.
        __ZLVStringList list;
        list = __ZLVJsonHelper::stringListEntriesFromJsonValue(value);
        set(_stringListValues, identifier, list, false);
    } else {
        // Reached when `_aliases` names an identifier that none of the typed maps holds.
        // loadFromJson catches the error, so just this member is skipped.
        ZLV_LOG_ERROR("[%s] Config item %s exists but is not found on any typed values lists",
                      _identifier.c_str(), key);
        throw __ZLVJsonDataError("err_internal_error");
    }
}

// ---- Whole sections -------------------------------------------------------------------------------

template <typename Holder>
void __ZLVConfigurationSection::mergeSetItems(Items<Holder>& into, const Items<Holder>& from,
                                              bool checkReadOnly) {
    for (const auto& [identifier, holder] : from) {
        // An item that is not set in the upper layer must not hide the lower one: a lower 10 stays
        // 10 whatever the unset holder above it returns. Items are matched by identifier, and one
        // that `into` does not know is logged by set() and left out.
        if (holder.isSet()) {
            set(into, identifier, holder.value(), checkReadOnly);
        }
    }
}

std::shared_ptr<__ZLVConfigurationSection>
__ZLVConfigurationSection::merge(const std::shared_ptr<__ZLVConfigurationSection>& other,
                                 bool checkReadOnly) const {
    // The copy brings this section's identifier, mutability, names and read-only flags; `other`
    // contributes values only. `other` is dereferenced unchecked, so it must not be null.
    auto merged = std::make_shared<__ZLVConfigurationSection>(*this);
    merged->mergeSetItems(merged->_integerValues, other->_integerValues, checkReadOnly);
    merged->mergeSetItems(merged->_floatValues, other->_floatValues, checkReadOnly);
    merged->mergeSetItems(merged->_stringValues, other->_stringValues, checkReadOnly);
    merged->mergeSetItems(merged->_booleanValues, other->_booleanValues, checkReadOnly);
    merged->mergeSetItems(merged->_stringListValues, other->_stringListValues, checkReadOnly);
    return merged;
}

template <typename Holder>
void __ZLVConfigurationSection::unsetItems(Items<Holder>& into, const Items<Holder>& from) {
    for (const auto& [identifier, holder] : from) {
        // Only whether the item is set in `from` counts; its value is not compared with the one in
        // `into`.
        if (!holder.isSet()) {
            continue;
        }
        // An identifier that `into` lacks is passed over silently, whereas a merge would log it.
        if (const auto found = into.find(identifier); found != into.end()) {
            found->second.unset();
        }
    }
}

std::shared_ptr<__ZLVConfigurationSection>
__ZLVConfigurationSection::withdraw(const std::shared_ptr<__ZLVConfigurationSection>& other) const {
    // Needed beside merge() because merging copies only set items and so cannot take one back. If
    // this section sets two items and `other` sets one of them, that one is unset in the result
    // and the second keeps its value; a later merge of the result then leaves the lower layer's
    // value for the first.
    auto result = std::make_shared<__ZLVConfigurationSection>(*this);
    unsetItems(result->_integerValues, other->_integerValues);
    unsetItems(result->_floatValues, other->_floatValues);
    unsetItems(result->_stringValues, other->_stringValues);
    unsetItems(result->_booleanValues, other->_booleanValues);
    unsetItems(result->_stringListValues, other->_stringListValues);
    return result;
}

bool __ZLVConfigurationSection::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    // One field list serves both directions, so its order is the record's layout and has to be the
    // same for writing and reading. The && chain stops at the first failure; after a failed read
    // some members may already be replaced, so the section should not be used when this returns
    // false. The tables are not checked against each other here, which is why get() and set()
    // allow for an identifier without a name.
    __ZLVRecordSerializer record(operation, stream, kConfigurationSectionVersionWord);
    return record.begin() && record.field("_identifier", _identifier) &&
           record.field("_isMutable", _isMutable) && record.field("_integerValues", _integerValues) &&
           record.field("_floatValues", _floatValues) && record.field("_stringValues", _stringValues) &&
           record.field("_booleanValues", _booleanValues) &&
           record.field("_stringListValues", _stringListValues) && record.field("_isReadOnly", _isReadOnly) &&
           record.field("_aliases", _aliases) && record.field("_names", _names) &&
           record.field("_descriptions", _descriptions) && record.field("_requiredItems", _requiredItems) &&
           record.field("_extraAttributes", _extraAttributes) && record.end();
}
