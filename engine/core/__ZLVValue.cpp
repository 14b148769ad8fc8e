#include "engine/core/__ZLVValue.h"
#include "engine/core/ZLVUnset.h"

#include "engine/core/ZLVNumberConversion.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr uint32_t kValueVersionWord = ZLV::versionWord("__ZLVValue", 2);

// A value never holds an empty child; a stored one (type code 0) makes the read fail.
bool childrenPresent(__ZLVSerializationOperation operation, const char* storedName, bool present) {
    if (operation == __ZLVSerializationOperation::Deserialize && !present) {
        ZLV_LOG_ERROR("Failed to %sserialize %s", "de-", storedName);
        return false;
    }
    return true;
}

using ValueMembers = std::vector<std::pair<std::string, std::shared_ptr<__ZLVValue>>>;

// Up to this many members a map is searched from the start; past it (a rare document with many names)
// the names get a hash index, so reading a map stays linear in its size.
constexpr size_t kValueMemberScanLimit = 16;

// Adds members to a list as assigning into a hash map would: a new name at the end, a repeated one
// keeping its first place and taking the later value.
class ValueMemberAdder {
public:
    explicit ValueMemberAdder(ValueMembers& members) : _members(members) {}

    void add(std::string name, std::shared_ptr<__ZLVValue> child) {
        if (_index.empty() && _members.size() < kValueMemberScanLimit) {
            for (auto& member : _members) {
                if (member.first == name) {
                    member.second = std::move(child);
                    return;
                }
            }
            _members.emplace_back(std::move(name), std::move(child));
            return;
        }
        if (_index.empty()) {
            for (size_t i = 0; i < _members.size(); ++i) {
                _index.emplace(_members[i].first, i);
            }
        }
        const auto [found, added] = _index.try_emplace(name, _members.size());
        if (!added) {
            _members[found->second].second = std::move(child);
            return;
        }
        _members.emplace_back(std::move(name), std::move(child));
    }

private:
    ValueMembers& _members;
    std::unordered_map<std::string, size_t> _index; // name -> place, once the list is long
};

} // namespace

const __ZLVValue::Children& __ZLVValue::children() const {
    static const Children none;
    return _children ? *_children : none;
}

__ZLVValue::MapType __ZLVValue::getMap() const {
    // Replayed into an empty map, as the members came: the same map, in the same iteration order, as
    // inserting them one by one built (so no reserve, which would change the bucket count).
    MapType map;
    for (const auto& [name, child] : children().members) {
        map.insert_or_assign(name, child);
    }
    return map;
}

const __ZLVValue* __ZLVValue::findMember(const std::string& name) const {
    for (const auto& [memberName, child] : children().members) {
        if (memberName == name) {
            return child.get();
        }
    }
    return nullptr;
}

// The stored "_map" field over a member list: written as the hash map the list stands for (same
// entries, same order), read entry by entry in stored order, a repeated name keeping its first place
// and taking the later value, as a hash map read in place would.
class __ZLVValue::StoredMembers {
public:
    using key_type = std::string;
    using mapped_type = std::shared_ptr<__ZLVValue>;

    explicit StoredMembers(std::vector<Member>& members) : _members(members), _adder(members) {}

    size_t size() const { return _members.size(); }
    void insert_or_assign(std::string name, std::shared_ptr<__ZLVValue> child) {
        _adder.add(std::move(name), std::move(child));
    }

    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
        namespace detail = ZLV::serialization_detail;
        if (operation == __ZLVSerializationOperation::Serialize) {
            MapType map;
            for (const auto& [name, child] : _members) {
                map.insert_or_assign(name, child);
            }
            return ZLV::serialize(stream, map);
        }
        return detail::readVersionWord(stream, ZLV::kMapVersionWord, __PRETTY_FUNCTION__, __LINE__) &&
               detail::readEntries(stream, *this, __PRETTY_FUNCTION__, __LINE__);
    }

private:
    std::vector<Member>& _members;
    ValueMemberAdder _adder;
};

__ZLVValue::__ZLVValue(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        _type = Blob;
        _data = text;
    } else {
        setText(text);
    }
}

void __ZLVValue::setText(std::string text) {
    if (__ZLVUuid::isValidUuidString(text, false)) {
        _type = Uuid;
        _uuid = __ZLVUuid::fromString(text);
    } else {
        _type = String;
        _data = std::move(text);
    }
}

__ZLVValue::__ZLVValue(double x) : _real(x) {
    _integer = ZLV::truncateToInteger<int64_t>(x).value_or(int64_t{ZLV::kUnset});
    _type = std::floor(x) == std::ceil(x) ? Integer : Real;
}

__ZLVValue::__ZLVValue(int64_t n) : _type(Integer), _real(static_cast<double>(n)), _integer(n) {}

__ZLVValue::__ZLVValue(bool b) : _type(Boolean), _real(b ? 1.0 : 0.0), _integer(b ? 1 : 0) {}

__ZLVValue::__ZLVValue(const std::vector<__ZLVValue>& elements) : _type(Array) {
    if (elements.empty()) {
        return;
    }
    auto children = std::make_shared<Children>();
    children->array.reserve(elements.size());
    for (const __ZLVValue& element : elements) {
        children->array.push_back(std::make_shared<__ZLVValue>(element));
    }
    _children = std::move(children);
}

__ZLVValue::__ZLVValue(const JsonValue& json) {
    switch (json.getTag()) {
    case JSON_NUMBER:
        *this = __ZLVValue(json.number);
        break;
    case JSON_STRING:
        setText(json.toString());
        break;
    case JSON_ARRAY: {
        _type = Array;
        size_t count = 0;
        for (const JsonEntry* e = json.toNode(); e != nullptr; e = e->next) {
            ++count;
        }
        if (count == 0) {
            break;
        }
        auto children = std::make_shared<Children>();
        children->array.reserve(count);
        for (const JsonEntry* e = json.toNode(); e != nullptr; e = e->next) {
            children->array.push_back(std::make_shared<__ZLVValue>(e->value));
        }
        _children = std::move(children);
        break;
    }
    case JSON_OBJECT: {
        _type = Map;
        size_t count = 0;
        for (const JsonEntry* e = json.toNode(); e != nullptr; e = e->next) {
            ++count;
        }
        if (count == 0) {
            break;
        }
        auto children = std::make_shared<Children>();
        children->members.reserve(count);
        ValueMemberAdder adder(children->members);
        for (const JsonEntry* e = json.toNode(); e != nullptr; e = e->next) {
            adder.add(e->key, std::make_shared<__ZLVValue>(e->value));
        }
        _children = std::move(children);
        break;
    }
    case JSON_TRUE:
        *this = __ZLVValue(true);
        break;
    case JSON_FALSE:
        *this = __ZLVValue(false);
        break;
    default:
        break; // null
    }
}

bool __ZLVValue::isTruthy() const {
    switch (_type) {
    case Integer:
        return _integer != 0;
    case Real:
        return _real != 0.0; // NaN counts as true
    case String:
    case Blob:
        return !_data.empty();
    case Map:
        return !children().members.empty();
    case Array:
        return !children().array.empty();
    case Boolean:
        return _integer == 1;
    case Uuid:
        return _uuid.isValid();
    default:
        return false;
    }
}

std::string __ZLVValue::toString() const {
    switch (_type) {
    case Integer:
        return std::to_string(_integer);
    case Real: {
        char buffer[400]; // "%f" of the largest doubles has 309 digits before the point
        const int length = std::snprintf(buffer, sizeof buffer, "%f", _real);
        return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
    }
    case String:
        return "\"" + _data + "\"";
    case Blob:
        return "[BLOB " + std::to_string(_data.size()) + "bytes]";
    case Null:
        return "NULL";
    case Map: {
        std::string text = "{";
        for (const auto& [name, child] : getMap()) {
            text += name + ": " + child->toString() + ", ";
        }
        return text + "}";
    }
    case Array: {
        std::string text = "[";
        for (const auto& child : children().array) {
            text += child->toString() + ", ";
        }
        return text + "]";
    }
    case Boolean:
        return _integer == 1 ? "true" : "false";
    case Uuid:
        return _uuid.toString();
    default:
        ZLV_LOG_WARNING("Unknown _type: %d", _type);
        return std::string();
    }
}

bool __ZLVValue::operator==(const __ZLVValue& other) const {
    if (_type != other._type) {
        return false;
    }
    switch (_type) {
    case Integer:
    case Boolean:
        return _integer == other._integer;
    case Real:
        return _real == other._real;
    case String:
    case Blob:
        return _data == other._data;
    case Null:
        return true;
    case Array: {
        const ArrayType& array = children().array;
        const ArrayType& otherArray = other.children().array;
        if (array.size() != otherArray.size()) {
            return false;
        }
        for (size_t i = 0; i < array.size(); ++i) {
            if (!(*array[i] == *otherArray[i])) {
                return false;
            }
        }
        return true;
    }
    case Map: {
        const std::vector<Member>& members = children().members;
        const std::vector<Member>& otherMembers = other.children().members;
        if (members.size() != otherMembers.size()) {
            return false;
        }
        if (members.size() > kValueMemberScanLimit) {
            const MapType otherMap = other.getMap();
            for (const auto& [name, child] : members) {
                const auto it = otherMap.find(name);
                if (it == otherMap.end() || !(*child == *it->second)) {
                    return false;
                }
            }
            return true;
        }
        for (const auto& [name, child] : members) {
            const __ZLVValue* otherChild = other.findMember(name);
            if (otherChild == nullptr || !(*child == *otherChild)) {
                return false;
            }
        }
        return true;
    }
    case Uuid:
        return _uuid == other._uuid;
    default:
        return false;
    }
}

bool __ZLVValue::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kValueVersionWord);
    const auto isEmpty = [](const std::shared_ptr<__ZLVValue>& child) { return child == nullptr; };
    // A read goes into children of its own (copies of this value keep theirs); a write reads them in
    // place, or empty ones when there are none.
    const bool reading = operation == __ZLVSerializationOperation::Deserialize;
    Children scratch;
    if (reading && _children) {
        scratch = *_children;
    }
    Children& children = reading || !_children ? scratch : *_children;
    std::vector<Member>& members = children.members;
    StoredMembers map(members);
    ArrayType& array = children.array;
    const bool done =
        record.begin() && record.field("_type", _type) && record.field("_data", _data) &&
        record.field("_integer", _integer) && record.field("_real", _real) && record.field("_map", map) &&
        childrenPresent(operation, "_map",
                        std::none_of(members.begin(), members.end(),
                                     [&](const auto& member) { return isEmpty(member.second); })) &&
        record.field("_array", array) &&
        childrenPresent(operation, "_array", std::none_of(array.begin(), array.end(), isEmpty)) &&
        record.field("_uuid", _uuid) && record.end();
    if (reading && (!members.empty() || !array.empty())) {
        _children = std::make_shared<Children>(std::move(scratch));
    }
    return done;
}
