#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/configuration/__ZLVBoolean.h"
#include "engine/configuration/__ZLVFloat.h"
#include "engine/configuration/__ZLVInteger.h"
#include "engine/configuration/__ZLVString.h"
#include "engine/configuration/__ZLVStringList.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/core/__ZLVTime.h"

struct JsonValue;

// One named group of typed configuration items: the parameters of one manager or feature area.
//
// Every item has a numeric identifier (unique within the section), a key under which configuration
// documents and the public interface address it (matched without regard to ASCII case, not trimmed;
// aliases add further keys), a description, a read-only flag, free tag texts and a typed holder.
// The catalogue classes derive from this one, add no fields, and register their items in their
// constructors; merges and stored sections come back as plain sections.
//
// Invariants: every identifier sits in `_isReadOnly`, `_names`, `_descriptions`, `_extraAttributes`
// and in exactly one typed map; the lower-cased key of every item is in `_aliases`. Items are never
// removed. No lock: a section is a plain value owned by one thread or shared read-only.
//
// Failures are reported as false or fallback results and log lines; nothing throws to the caller,
// except that `loadFromJson` lets errors other than __ZLVJsonDataError pass.
class __ZLVConfigurationSection {
public:
    using Tags = std::vector<std::string>;
    // The `isPublic` argument of the registration operations.
    static constexpr bool kPublic = true;
    static constexpr bool kReadOnly = false;
    // The tag of items kept out of the public catalogue listings. Never destroyed: a section may be made
    // on a library thread while the program exits.
    static inline const Tags& kPrivate = *new Tags{"Private"};
    // Every section class is stored through pointers under this one code.
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::ConfigurationSection;
    // What lookups give for a key that names no item.
    static constexpr int32_t kNoItem = ZLV::kUnset;
    // The longest key that getKey lower-cases without a heap allocation.
    static constexpr size_t kStackKeyLength = 127;

    __ZLVConfigurationSection(std::string identifier, bool isMutable);

    const std::string& getIdentifier() const { return _identifier; }
    bool isMutable() const { return _isMutable; }

    // Registration (catalogue constructors). Each returns true when the item was registered; an item
    // that is not public is read-only for the setters that check the flag.
    bool addInteger(int32_t identifier, const std::string& key, const std::string& description, bool isPublic,
                    int32_t value, const Tags& tags = {});
    bool addFloat(int32_t identifier, const std::string& key, const std::string& description, bool isPublic,
                  double value, const Tags& tags = {});
    bool addBoolean(int32_t identifier, const std::string& key, const std::string& description, bool isPublic,
                    bool value, const Tags& tags = {});
    bool addString(int32_t identifier, const std::string& key, const std::string& description, bool isPublic,
                   const std::string& value, const Tags& tags = {});
    // A text item without a value: it reads as the empty text until a configuration sets it.
    bool addString(int32_t identifier, const std::string& key, const std::string& description, bool isPublic,
                   const Tags& tags = {});
    // A string-list item, registered without a value.
    bool addStringList(int32_t identifier, const std::string& key, const std::string& description,
                       bool isPublic, const Tags& tags = {});
    // Makes `alias` one more key of a registered item (taking it over from any item that had it).
    bool addItemAlias(const std::string& alias, int32_t identifier);

    // The identifier of a key or alias, or kNoItem (with a warning when `log` is true). The key is
    // lower-cased on the stack, so a lookup allocates nothing (keys longer than kStackKeyLength
    // excepted).
    int32_t getKey(std::string_view key, bool log) const;
    // The key as registered, or the empty text.
    std::string getName(int32_t identifier) const;

    // Effective values by identifier. A missing item or one of another type gives ZLV::kUnset,
    // ZLV::kUnsetReal, the empty text, false or an empty list, with a log line.
    int64_t getInteger(int32_t identifier) const;
    double getFloat(int32_t identifier) const;
    std::string getString(int32_t identifier) const;
    bool getBoolean(int32_t identifier) const;
    // A holder whose value and default are both the item's effective list, flags clear.
    __ZLVStringList getStringList(int32_t identifier) const;
    // A floating-point item read as seconds (0 when missing), cut toward zero to microseconds.
    __ZLVTime::Duration getDuration(int32_t identifier) const;

    // The same by key or alias; the key is lower-cased once, by getKey.
    int64_t getInteger(std::string_view key) const;
    double getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    bool getBoolean(std::string_view key) const;
    __ZLVStringList getStringList(std::string_view key) const;

    // Run-time overrides by key: refused on an immutable section, and, with `checkReadOnly`, for
    // read-only items.
    bool setInteger(const std::string& key, int32_t value, bool checkReadOnly);
    bool setFloat(const std::string& key, double value, bool checkReadOnly);
    bool setString(const std::string& key, const std::string& value, bool checkReadOnly);
    bool setBoolean(const std::string& key, bool value, bool checkReadOnly);

    // Fills items from one JSON object keyed by item key or alias, in document order (a later member
    // for the same item wins). Ignores mutability and read-only flags. A member that cannot be read is
    // logged and skipped. A value that is not an object is refused (false) and changes nothing.
    bool loadFromJson(const JsonValue& value);

    // A new section: a copy of this one with every item that `other` holds as set laid over it (those
    // items are marked set in the result). Neither input changes. `other` must not be empty.
    std::shared_ptr<__ZLVConfigurationSection> merge(const std::shared_ptr<__ZLVConfigurationSection>& other,
                                                     bool checkReadOnly) const;

    // A new section: a copy of this one in which every item that `other` holds as set is back at its
    // default and no longer set (whatever value `other` gives it). Neither input changes. `other` must
    // not be empty.
    std::shared_ptr<__ZLVConfigurationSection>
    withdraw(const std::shared_ptr<__ZLVConfigurationSection>& other) const;
    // Deserialize reads (over what the section holds), Serialize writes.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

    bool operator==(const __ZLVConfigurationSection&) const = default;

private:
    // Lets the alias table be searched with a view of a lower-cased key, without making a text of it.
    // Hashes as std::hash<std::string> does, so the table's layout and stored order are unchanged.
    struct AliasHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    template <typename Holder> using Items = std::unordered_map<int32_t, Holder>;

    template <typename Holder>
    bool addItem(Items<Holder>& items, int32_t identifier, const std::string& key,
                 const std::string& description, const typename Holder::ValueType& value, bool isReadOnly,
                 bool hasValue, const Tags& tags);
    template <typename Holder>
    typename Holder::ValueType get(const Items<Holder>& items, int32_t identifier,
                                   const typename Holder::ValueType& fallback) const;
    template <typename Holder, typename Value>
    bool set(Items<Holder>& items, int32_t identifier, const Value& value, bool checkReadOnly);
    template <typename Holder, typename Value>
    bool setByKey(Items<Holder>& items, const std::string& key, const Value& value, bool checkReadOnly);
    template <typename Holder>
    void mergeSetItems(Items<Holder>& into, const Items<Holder>& from, bool checkReadOnly);
    template <typename Holder> static void unsetItems(Items<Holder>& into, const Items<Holder>& from);
    // Reads one member of a configuration document into its item; throws __ZLVJsonDataError when the
    // value does not fit the item.
    void loadMember(const char* key, const JsonValue& value);

    std::string _identifier;
    bool _isMutable;
    Items<__ZLVInteger> _integerValues;
    Items<__ZLVFloat> _floatValues;
    Items<__ZLVString> _stringValues;
    Items<__ZLVBoolean> _booleanValues;
    Items<__ZLVStringList> _stringListValues;
    std::unordered_map<int32_t, bool> _isReadOnly;
    // Lower-cased key or alias -> identifier.
    std::unordered_map<std::string, int32_t, AliasHash, std::equal_to<>> _aliases;
    std::unordered_map<int32_t, std::string> _names;
    std::unordered_map<int32_t, std::string> _descriptions;
    std::unordered_set<int32_t> _requiredItems;
    std::unordered_map<int32_t, Tags> _extraAttributes;
};
