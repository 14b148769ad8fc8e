#include "engine/core/__ZLVValue.h"
#include "engine/core/ZLVUnset.h"

#include "engine/core/ZLVNumberConversion.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <new>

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

// The kinds whose numbers are their payload.
bool valueHasNumbers(int32_t type) {
    return type == __ZLVValue::Integer || type == __ZLVValue::Real || type == __ZLVValue::Boolean;
}

// Bit for bit: a stored NaN or -0.0 is not the unset default.
bool valueSameBits(double first, double second) {
    return std::bit_cast<uint64_t>(first) == std::bit_cast<uint64_t>(second);
}

using ValueMembers = std::vector<std::pair<std::string, std::shared_ptr<__ZLVValue>>>;

// Up to this many members a map is searched from the start; past it (a rare document with many names)
// the names get a hash index, so reading a map stays linear in its size.
constexpr size_t kValueMemberScanLimit = 16;

// Adds a member to a list as assigning into a hash map would: a new name at the end, a repeated one
// keeping its first place and taking the later value. `index` (name -> place) is made once the list is
// long, and kept up to date from then on.
void valueAddMember(ValueMembers& members, std::unordered_map<std::string, size_t>& index, std::string name,
                    std::shared_ptr<__ZLVValue> child) {
    if (index.empty() && members.size() < kValueMemberScanLimit) {
        for (auto& member : members) {
            if (member.first == name) {
                member.second = std::move(child);
                return;
            }
        }
        members.emplace_back(std::move(name), std::move(child));
        return;
    }
    if (index.empty()) {
        for (size_t i = 0; i < members.size(); ++i) {
            index.emplace(members[i].first, i);
        }
    }
    const auto [found, added] = index.try_emplace(name, members.size());
    if (!added) {
        members[found->second].second = std::move(child);
        return;
    }
    members.emplace_back(std::move(name), std::move(child));
}

} // namespace

// ---- Form ----

__ZLVValue::__ZLVValue(const __ZLVValue& other)
    : _type(other._type), _form(other._form), _scalar(other._scalar) {
    switch (_form) {
    case Form::Text:
        new (&_slot.text) std::string(other._slot.text);
        break;
    case Form::Children:
        new (&_slot.children) std::shared_ptr<Children>(other._slot.children);
        break;
    case Form::Plain:
        break;
    }
}

__ZLVValue::__ZLVValue(__ZLVValue&& other) noexcept
    : _type(other._type), _form(other._form), _scalar(other._scalar) {
    switch (_form) {
    case Form::Text:
        new (&_slot.text) std::string(std::move(other._slot.text));
        break;
    case Form::Children:
        new (&_slot.children) std::shared_ptr<Children>(std::move(other._slot.children));
        break;
    case Form::Plain:
        break;
    }
}

__ZLVValue& __ZLVValue::operator=(const __ZLVValue& other) {
    if (this != &other) {
        *this = __ZLVValue(other);
    }
    return *this;
}

__ZLVValue& __ZLVValue::operator=(__ZLVValue&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    destroySlot();
    _type = other._type;
    _scalar = other._scalar;
    switch (other._form) {
    case Form::Text:
        new (&_slot.text) std::string(std::move(other._slot.text));
        break;
    case Form::Children:
        new (&_slot.children) std::shared_ptr<Children>(std::move(other._slot.children));
        break;
    case Form::Plain:
        break;
    }
    _form = other._form;
    return *this;
}

__ZLVValue::~__ZLVValue() {
    destroySlot();
}

void __ZLVValue::destroySlot() noexcept {
    switch (_form) {
    case Form::Text:
        _slot.text.~basic_string();
        break;
    case Form::Children:
        _slot.children.~shared_ptr();
        break;
    case Form::Plain:
        break;
    }
    _form = Form::Plain;
}

const __ZLVValue::Children& __ZLVValue::children() const {
    static const Children none;
    return _form == Form::Children && _slot.children ? *_slot.children : none;
}

const std::string& __ZLVValue::text() const {
    static const std::string none;
    if (_form == Form::Text) {
        return _slot.text;
    }
    const Children& held = children();
    return held.odd ? held.odd->data : none;
}

int64_t __ZLVValue::getInteger() const {
    if (const auto& odd = children().odd) {
        return odd->integer;
    }
    return valueHasNumbers(_type) ? _scalar.numbers.integer : int64_t{ZLV::kUnset};
}

double __ZLVValue::getReal() const {
    if (const auto& odd = children().odd) {
        return odd->real;
    }
    return valueHasNumbers(_type) ? _scalar.numbers.real : ZLV::kUnsetReal;
}

__ZLVUuid __ZLVValue::getUuid() const {
    if (const auto& odd = children().odd) {
        return odd->uuid;
    }
    return _type == Uuid ? _scalar.uuid : __ZLVUuid();
}

void __ZLVValue::setText(std::string text) {
    destroySlot();
    if (__ZLVUuid::isValidUuidString(text, false)) {
        _type = Uuid;
        _scalar.uuid = __ZLVUuid::fromString(text);
    } else {
        _type = String;
        new (&_slot.text) std::string(std::move(text));
        _form = Form::Text;
    }
}

void __ZLVValue::setChildren(std::shared_ptr<Children> children) {
    destroySlot();
    new (&_slot.children) std::shared_ptr<Children>(std::move(children));
    _form = Form::Children;
}

void __ZLVValue::assemble(int32_t type, std::string data, int64_t integer, double real, Children children,
                          const __ZLVUuid& uuid) {
    const bool hasChildren = !children.members.empty() || !children.array.empty();
    const bool numbersUnset = valueSameBits(real, ZLV::kUnsetReal) && integer == int64_t{ZLV::kUnset};
    bool plain = false;
    switch (type) {
    case Integer:
    case Real:
    case Boolean:
        plain = data.empty() && !uuid.isValid() && !hasChildren;
        break;
    case Uuid:
        plain = data.empty() && numbersUnset && !hasChildren;
        break;
    case String:
    case Blob:
    case Null:
        plain = !uuid.isValid() && numbersUnset && !hasChildren && (type != Null || data.empty());
        break;
    case Map:
    case Array:
        plain = data.empty() && !uuid.isValid() && numbersUnset;
        break;
    default:
        break; // a kind this build does not know: every field kept
    }
    // Whichever form, nothing in it is lost: a field the form has no place for is one the kind leaves
    // at its default.
    destroySlot();
    _type = type;
    _scalar = Scalar();
    if (!plain) {
        auto held = std::make_shared<Children>(std::move(children));
        held->odd = std::make_unique<const Fields>(Fields{std::move(data), uuid, real, integer});
        setChildren(std::move(held));
        return;
    }
    if (valueHasNumbers(type)) {
        _scalar.numbers = Numbers{real, integer};
    } else if (type == Uuid) {
        _scalar.uuid = uuid;
    } else if (type == String || type == Blob) {
        new (&_slot.text) std::string(std::move(data));
        _form = Form::Text;
    } else if (hasChildren) {
        setChildren(std::make_shared<Children>(std::move(children)));
    }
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

    explicit StoredMembers(std::vector<Member>& members) : _members(members) {}

    size_t size() const { return _members.size(); }
    void insert_or_assign(std::string name, std::shared_ptr<__ZLVValue> child) {
        valueAddMember(_members, _index, std::move(name), std::move(child));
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
    std::unordered_map<std::string, size_t> _index; // see valueAddMember
};

// ---- Making ----

__ZLVValue::__ZLVValue(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        _type = Blob;
        new (&_slot.text) std::string(text);
        _form = Form::Text;
    } else {
        setText(text);
    }
}

__ZLVValue::__ZLVValue(double x) {
    _scalar.numbers.real = x;
    _scalar.numbers.integer = ZLV::truncateToInteger<int64_t>(x).value_or(int64_t{ZLV::kUnset});
    _type = std::floor(x) == std::ceil(x) ? Integer : Real;
}

__ZLVValue::__ZLVValue(int64_t n) : _type(Integer) {
    _scalar.numbers = Numbers{static_cast<double>(n), n};
}

__ZLVValue::__ZLVValue(bool b) : _type(Boolean) {
    _scalar.numbers = Numbers{b ? 1.0 : 0.0, b ? 1 : 0};
}

__ZLVValue::__ZLVValue(const std::vector<__ZLVValue>& elements) : _type(Array) {
    if (elements.empty()) {
        return;
    }
    auto children = std::make_shared<Children>();
    children->array.reserve(elements.size());
    for (const __ZLVValue& element : elements) {
        children->array.push_back(std::make_shared<__ZLVValue>(element));
    }
    setChildren(std::move(children));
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
        setChildren(std::move(children));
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
        std::unordered_map<std::string, size_t> index;
        for (const JsonEntry* e = json.toNode(); e != nullptr; e = e->next) {
            valueAddMember(children->members, index, e->key, std::make_shared<__ZLVValue>(e->value));
        }
        setChildren(std::move(children));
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

// ---- Reading ----

bool __ZLVValue::isTruthy() const {
    switch (_type) {
    case Integer:
        return getInteger() != 0;
    case Real:
        return getReal() != 0.0; // NaN counts as true
    case String:
    case Blob:
        return !text().empty();
    case Map:
        return !children().members.empty();
    case Array:
        return !children().array.empty();
    case Boolean:
        return getInteger() == 1;
    case Uuid:
        return getUuid().isValid();
    default:
        return false;
    }
}

std::string __ZLVValue::toString() const {
    switch (_type) {
    case Integer:
        return std::to_string(getInteger());
    case Real: {
        char buffer[400]; // "%f" of the largest doubles has 309 digits before the point
        const int length = std::snprintf(buffer, sizeof buffer, "%f", getReal());
        return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
    }
    case String:
        return "\"" + text() + "\"";
    case Blob:
        return "[BLOB " + std::to_string(text().size()) + "bytes]";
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
        return getInteger() == 1 ? "true" : "false";
    case Uuid:
        return getUuid().toString();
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
        return getInteger() == other.getInteger();
    case Real:
        return getReal() == other.getReal();
    case String:
    case Blob:
        return text() == other.text();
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
        return getUuid() == other.getUuid();
    default:
        return false;
    }
}

bool __ZLVValue::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kValueVersionWord);
    const auto isEmpty = [](const std::shared_ptr<__ZLVValue>& child) { return child == nullptr; };
    // Every field whatever the kind, as the accessors answer; a read goes into fields of its own (a
    // read into a value that has children adds to copies of them, which its copies do not see), which
    // make the value once the read ends, even part-way.
    const bool reading = operation == __ZLVSerializationOperation::Deserialize;
    int32_t type = _type;
    std::string data = text();
    int64_t integer = getInteger();
    double real = getReal();
    __ZLVUuid uuid = getUuid();
    Children fields;
    fields.members = children().members;
    fields.array = children().array;
    StoredMembers map(fields.members);
    const bool done =
        record.begin() && record.field("_type", type) && record.field("_data", data) &&
        record.field("_integer", integer) && record.field("_real", real) && record.field("_map", map) &&
        childrenPresent(operation, "_map",
                        std::none_of(fields.members.begin(), fields.members.end(),
                                     [&](const auto& member) { return isEmpty(member.second); })) &&
        record.field("_array", fields.array) &&
        childrenPresent(operation, "_array",
                        std::none_of(fields.array.begin(), fields.array.end(), isEmpty)) &&
        record.field("_uuid", uuid) && record.end();
    if (reading) {
        assemble(type, std::move(data), integer, real, std::move(fields), uuid);
    }
    return done;
}
