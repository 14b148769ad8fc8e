#include "engine/core/__ZLVValue.h"
#include "engine/core/ZLVUnset.h"

#include "engine/core/ZLVNumberConversion.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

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

// Up to this many members a map is searched from the start; past it (a rare document with many names)
// the names get a hash index, so reading a map stays linear in its size.
constexpr size_t kValueMemberScanLimit = 16;

// Where a member named `name` goes among the first `size` of `members`, as assigning into a hash map
// would put it: the place of the same name (which takes the later value), else `size` (a new name goes
// at the end). `index` (name -> place) is made once the list is long, and kept up to date from then on.
template <class Member>
size_t valueMemberPlace(const Member* members, size_t size, std::unordered_map<std::string, size_t>& index,
                        const std::string& name) {
    if (index.empty() && size < kValueMemberScanLimit) {
        for (size_t i = 0; i < size; ++i) {
            if (members[i].first == name) {
                return i;
            }
        }
        return size;
    }
    if (index.empty()) {
        for (size_t i = 0; i < size; ++i) {
            index.emplace(members[i].first, i);
        }
    }
    return index.try_emplace(name, size).first->second;
}

} // namespace

static_assert(sizeof(__ZLVValue) == 32, "a value is a kind, its numbers or uuid, and one pointer");

// ---- Text ----

// A string's or blob's bytes, in one block after a count of the values holding it (their copies share
// it): a value keeps a pointer, not a whole std::string, so every value takes 32 bytes, and content's
// values are nearly all numbers, identifiers, maps and arrays.
class __ZLVValue::Text {
public:
    // A block holding `text`, with one reference. Throws std::bad_alloc.
    static Text* make(std::string_view text) {
        void* space = ::operator new(sizeof(Text) + text.size() + 1);
        auto* block = new (space) Text(text.size());
        std::memcpy(block->bytes(), text.data(), text.size());
        block->bytes()[text.size()] = '\0';
        return block;
    }

    void retain() { _references.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (_references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~Text();
            ::operator delete(this);
        }
    }

    std::string_view view() const { return {bytes(), _size}; }

private:
    explicit Text(size_t size) : _size(size) {}
    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }

    std::atomic<uint32_t> _references{1};
    size_t _size;
};

// ---- Children ----

// The block of a value's children: this header, then its members (name and value), then its array's
// elements, in one allocation. A graph edge ({"fid": ...}) inside a node's "neighbors" is then one
// block of under a hundred bytes beside its place in the array, where a shared pointer per child and
// a vector per container took four allocations and more than twice the memory; content holds a few
// such values per graph node.
//
// Counted by the values holding it (the copies of one value share it) and never changed once made; the
// shared pointers getMap and getArray hand out keep it alive too, through one reference of their own.
class __ZLVValue::Children {
public:
    using Member = std::pair<std::string, __ZLVValue>;

    // A block of `memberCount` members of empty names and `elementCount` elements, all null, with one
    // reference; the maker fills them in place. Throws std::bad_alloc, or std::length_error past
    // 2^32 - 1 children of a kind.
    static Children* make(size_t memberCount, size_t elementCount, std::unique_ptr<const Fields> odd) {
        if (memberCount > UINT32_MAX || elementCount > UINT32_MAX) {
            throw std::length_error("too many children for one value");
        }
        void* space = ::operator new(elementsOffset(memberCount) + elementCount * sizeof(__ZLVValue));
        auto* block = new (space) Children(memberCount, elementCount, std::move(odd));
        Member* members = block->members();
        for (size_t i = 0; i < memberCount; ++i) {
            new (members + i) Member(); // neither throws
        }
        __ZLVValue* elements = block->elements();
        for (size_t i = 0; i < elementCount; ++i) {
            new (elements + i) __ZLVValue();
        }
        return block;
    }

    void retain() { _references.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (_references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            destroy(this);
        }
    }

    Member* members() { return reinterpret_cast<Member*>(reinterpret_cast<char*>(this) + membersOffset()); }
    const Member* members() const {
        return reinterpret_cast<const Member*>(reinterpret_cast<const char*>(this) + membersOffset());
    }
    size_t memberCount() const { return _memberCount; }
    __ZLVValue* elements() {
        return reinterpret_cast<__ZLVValue*>(reinterpret_cast<char*>(this) + elementsOffset(_memberCount));
    }
    const __ZLVValue* elements() const {
        return reinterpret_cast<const __ZLVValue*>(reinterpret_cast<const char*>(this) +
                                                   elementsOffset(_memberCount));
    }
    size_t elementCount() const { return _elementCount; }
    const Fields* odd() const { return _odd.get(); }

    // Keeps the first `count` members only: a map whose repeated names left places unused. The space
    // of the others stays with the block, unused.
    void keepMembers(size_t count) {
        // The elements follow the members: only a block without any may lose members.
        assert(_elementCount == 0 && count <= _memberCount);
        Member* members = this->members();
        for (size_t i = count; i < _memberCount; ++i) {
            members[i].~Member();
        }
        _memberCount = static_cast<uint32_t>(count);
    }

    // A shared pointer to a child of the block, holding a reference of the block.
    static std::shared_ptr<__ZLVValue> share(const std::shared_ptr<Children>& owner,
                                             const __ZLVValue& child) {
        return std::shared_ptr<__ZLVValue>(owner, const_cast<__ZLVValue*>(&child));
    }
    // An owner for share(): one new reference of the block, given back when the last pointer goes.
    std::shared_ptr<Children> owner() const {
        auto* self = const_cast<Children*>(this);
        self->retain();
        return std::shared_ptr<Children>(self, [](Children* block) { block->release(); });
    }

private:
    Children(size_t memberCount, size_t elementCount, std::unique_ptr<const Fields> odd)
        : _memberCount(static_cast<uint32_t>(memberCount)),
          _elementCount(static_cast<uint32_t>(elementCount)), _odd(std::move(odd)) {}

    static constexpr size_t alignUp(size_t offset, size_t alignment) {
        return (offset + alignment - 1) / alignment * alignment;
    }
    static constexpr size_t membersOffset() { return alignUp(sizeof(Children), alignof(Member)); }
    static constexpr size_t elementsOffset(size_t memberCount) {
        return alignUp(membersOffset() + memberCount * sizeof(Member), alignof(__ZLVValue));
    }

    static void destroy(Children* block) {
        Member* members = block->members();
        for (size_t i = 0; i < block->_memberCount; ++i) {
            members[i].~Member();
        }
        __ZLVValue* elements = block->elements();
        for (size_t i = 0; i < block->_elementCount; ++i) {
            elements[i].~__ZLVValue();
        }
        block->~Children();
        ::operator delete(block);
    }

    std::atomic<uint32_t> _references{1};
    uint32_t _memberCount;
    uint32_t _elementCount;
    std::unique_ptr<const Fields> _odd;
};

namespace {

// Gives a block's reference back when a maker leaves by an exception.
struct ValueChildrenRelease {
    template <class Block> void operator()(Block* block) const { block->release(); }
};

} // namespace

// ---- Form ----

__ZLVValue::__ZLVValue(const __ZLVValue& other)
    : _type(other._type), _form(other._form), _scalar(other._scalar) {
    switch (_form) {
    case Form::Text:
        _slot.text = other._slot.text;
        if (_slot.text != nullptr) {
            _slot.text->retain();
        }
        break;
    case Form::Children:
        _slot.children = other._slot.children;
        if (_slot.children != nullptr) {
            _slot.children->retain();
        }
        break;
    case Form::Plain:
        break;
    }
}

__ZLVValue::__ZLVValue(__ZLVValue&& other) noexcept
    : _type(other._type), _form(other._form), _scalar(other._scalar) {
    switch (_form) {
    case Form::Text:
        _slot.text = std::exchange(other._slot.text, nullptr);
        break;
    case Form::Children:
        _slot.children = std::exchange(other._slot.children, nullptr);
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
        _slot.text = std::exchange(other._slot.text, nullptr);
        break;
    case Form::Children:
        _slot.children = std::exchange(other._slot.children, nullptr);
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
        if (_slot.text != nullptr) {
            _slot.text->release();
        }
        break;
    case Form::Children:
        if (_slot.children != nullptr) {
            _slot.children->release();
        }
        break;
    case Form::Plain:
        break;
    }
    _form = Form::Plain;
}

const __ZLVValue::Children* __ZLVValue::held() const {
    return _form == Form::Children ? _slot.children : nullptr;
}

std::string_view __ZLVValue::text() const {
    if (_form == Form::Text) {
        return _slot.text == nullptr ? std::string_view() : _slot.text->view();
    }
    const Children* block = held();
    return block != nullptr && block->odd() != nullptr ? std::string_view(block->odd()->data)
                                                       : std::string_view();
}

int64_t __ZLVValue::getInteger() const {
    if (const Children* block = held(); block != nullptr && block->odd() != nullptr) {
        return block->odd()->integer;
    }
    return valueHasNumbers(_type) ? _scalar.numbers.integer : int64_t{ZLV::kUnset};
}

double __ZLVValue::getReal() const {
    if (const Children* block = held(); block != nullptr && block->odd() != nullptr) {
        return block->odd()->real;
    }
    return valueHasNumbers(_type) ? _scalar.numbers.real : ZLV::kUnsetReal;
}

__ZLVUuid __ZLVValue::getUuid() const {
    if (const Children* block = held(); block != nullptr && block->odd() != nullptr) {
        return block->odd()->uuid;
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
        _slot.text = Text::make(text);
        _form = Form::Text;
    }
}

void __ZLVValue::setChildren(Children* children) {
    destroySlot();
    _slot.children = children;
    _form = Form::Children;
}

namespace {

// A read child's value: taken over when the read holds the only pointer to it (a child it has just
// read), else copied (a child of a value's block, which others may share).
__ZLVValue valueTakeChild(std::shared_ptr<__ZLVValue>& child) {
    if (child.use_count() == 1) {
        return std::move(*child);
    }
    return *child;
}

} // namespace

void __ZLVValue::assemble(int32_t type, std::string data, int64_t integer, double real, ReadMembers members,
                          ArrayType array, const __ZLVUuid& uuid) {
    // A read that failed on an empty child left it in its list: a value holds none, so the part read
    // is kept without it.
    std::erase_if(members, [](const auto& member) { return member.second == nullptr; });
    std::erase_if(array, [](const auto& child) { return child == nullptr; });
    const bool hasChildren = !members.empty() || !array.empty();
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
    std::unique_ptr<Children, ValueChildrenRelease> block;
    if (!plain || hasChildren) {
        std::unique_ptr<const Fields> odd;
        if (!plain) {
            odd = std::make_unique<const Fields>(Fields{std::move(data), uuid, real, integer});
        }
        block.reset(Children::make(members.size(), array.size(), std::move(odd)));
        Children::Member* heldMembers = block->members();
        for (size_t i = 0; i < members.size(); ++i) {
            heldMembers[i].first = std::move(members[i].first);
            heldMembers[i].second = valueTakeChild(members[i].second);
        }
        __ZLVValue* elements = block->elements();
        for (size_t i = 0; i < array.size(); ++i) {
            elements[i] = valueTakeChild(array[i]);
        }
    }
    destroySlot();
    _type = type;
    _scalar = Scalar();
    if (!plain) {
        setChildren(block.release());
        return;
    }
    if (valueHasNumbers(type)) {
        _scalar.numbers = Numbers{real, integer};
    } else if (type == Uuid) {
        _scalar.uuid = uuid;
    } else if (type == String || type == Blob) {
        _slot.text = Text::make(data);
        _form = Form::Text;
    } else if (block) {
        setChildren(block.release());
    }
}

__ZLVValue::MapType __ZLVValue::getMap() const {
    // Replayed into an empty map, as the members came: the same map, in the same iteration order, as
    // inserting them one by one built (so no reserve, which would change the bucket count).
    MapType map;
    const Children* block = held();
    if (block == nullptr || block->memberCount() == 0) {
        return map;
    }
    const std::shared_ptr<Children> owner = block->owner();
    const Children::Member* members = block->members();
    for (size_t i = 0; i < block->memberCount(); ++i) {
        map.insert_or_assign(members[i].first, Children::share(owner, members[i].second));
    }
    return map;
}

__ZLVValue::ArrayType __ZLVValue::getArray() const {
    ArrayType array;
    const Children* block = held();
    if (block == nullptr || block->elementCount() == 0) {
        return array;
    }
    const std::shared_ptr<Children> owner = block->owner();
    array.reserve(block->elementCount());
    const __ZLVValue* elements = block->elements();
    for (size_t i = 0; i < block->elementCount(); ++i) {
        array.push_back(Children::share(owner, elements[i]));
    }
    return array;
}

const __ZLVValue* __ZLVValue::findMember(const std::string& name) const {
    const Children* block = held();
    if (block == nullptr) {
        return nullptr;
    }
    const Children::Member* members = block->members();
    for (size_t i = 0; i < block->memberCount(); ++i) {
        if (members[i].first == name) {
            return &members[i].second;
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

    explicit StoredMembers(ReadMembers& members) : _members(members) {}

    size_t size() const { return _members.size(); }
    void insert_or_assign(std::string name, std::shared_ptr<__ZLVValue> child) {
        const size_t place = valueMemberPlace(_members.data(), _members.size(), _index, name);
        if (place == _members.size()) {
            _members.emplace_back(std::move(name), std::move(child));
        } else {
            _members[place].second = std::move(child);
        }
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
    ReadMembers& _members;
    std::unordered_map<std::string, size_t> _index; // see valueMemberPlace
};

// ---- Making ----

__ZLVValue::__ZLVValue(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        _type = Blob;
        _slot.text = Text::make(text);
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
    std::unique_ptr<Children, ValueChildrenRelease> block(Children::make(0, elements.size(), nullptr));
    std::copy(elements.begin(), elements.end(), block->elements());
    setChildren(block.release());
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
        std::unique_ptr<Children, ValueChildrenRelease> block(Children::make(0, count, nullptr));
        __ZLVValue* element = block->elements();
        for (const JsonEntry* e = json.toNode(); e != nullptr; e = e->next) {
            *element++ = __ZLVValue(e->value);
        }
        setChildren(block.release());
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
        // Made at the number of names in the text; a repeated name leaves a place unused.
        std::unique_ptr<Children, ValueChildrenRelease> block(Children::make(count, 0, nullptr));
        Children::Member* members = block->members();
        size_t used = 0;
        std::unordered_map<std::string, size_t> index;
        for (const JsonEntry* e = json.toNode(); e != nullptr; e = e->next) {
            std::string name = e->key;
            const size_t place = valueMemberPlace(members, used, index, name);
            if (place == used) {
                members[used].first = std::move(name);
                ++used;
            }
            members[place].second = __ZLVValue(e->value);
        }
        block->keepMembers(used);
        setChildren(block.release());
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
        return held() != nullptr && held()->memberCount() != 0;
    case Array:
        return held() != nullptr && held()->elementCount() != 0;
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
    case String: {
        std::string quoted(1, '"');
        quoted += text();
        return quoted += '"';
    }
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
        if (const Children* block = held()) {
            for (size_t i = 0; i < block->elementCount(); ++i) {
                text += block->elements()[i].toString() + ", ";
            }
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
        const Children* block = held();
        const Children* otherBlock = other.held();
        const size_t count = block == nullptr ? 0 : block->elementCount();
        if (count != (otherBlock == nullptr ? 0 : otherBlock->elementCount())) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!(block->elements()[i] == otherBlock->elements()[i])) {
                return false;
            }
        }
        return true;
    }
    case Map: {
        const Children* block = held();
        const Children* otherBlock = other.held();
        const size_t count = block == nullptr ? 0 : block->memberCount();
        if (count != (otherBlock == nullptr ? 0 : otherBlock->memberCount())) {
            return false;
        }
        if (count > kValueMemberScanLimit) {
            const MapType otherMap = other.getMap();
            for (size_t i = 0; i < count; ++i) {
                const auto& [name, child] = block->members()[i];
                const auto it = otherMap.find(name);
                if (it == otherMap.end() || !(child == *it->second)) {
                    return false;
                }
            }
            return true;
        }
        for (size_t i = 0; i < count; ++i) {
            const auto& [name, child] = block->members()[i];
            const __ZLVValue* otherChild = other.findMember(name);
            if (otherChild == nullptr || !(child == *otherChild)) {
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
    std::string data(text());
    int64_t integer = getInteger();
    double real = getReal();
    __ZLVUuid uuid = getUuid();
    // The children as shared pointers into this value's block, which `owner` keeps alive until the
    // read has made the new value: a read child is taken over only when nothing else points to it, and
    // these never are (see valueTakeChild).
    const Children* block = held();
    const std::shared_ptr<Children> owner = block == nullptr ? nullptr : block->owner();
    ReadMembers members;
    ArrayType array;
    if (block != nullptr) {
        members.reserve(block->memberCount());
        for (size_t i = 0; i < block->memberCount(); ++i) {
            const Children::Member& member = block->members()[i];
            members.emplace_back(member.first, Children::share(owner, member.second));
        }
        array.reserve(block->elementCount());
        for (size_t i = 0; i < block->elementCount(); ++i) {
            array.push_back(Children::share(owner, block->elements()[i]));
        }
    }
    StoredMembers map(members);
    const bool done =
        record.begin() && record.field("_type", type) && record.field("_data", data) &&
        record.field("_integer", integer) && record.field("_real", real) && record.field("_map", map) &&
        childrenPresent(operation, "_map",
                        std::none_of(members.begin(), members.end(),
                                     [&](const auto& member) { return isEmpty(member.second); })) &&
        record.field("_array", array) &&
        childrenPresent(operation, "_array", std::none_of(array.begin(), array.end(), isEmpty)) &&
        record.field("_uuid", uuid) && record.end();
    if (reading) {
        assemble(type, std::move(data), integer, real, std::move(members), std::move(array), uuid);
    }
    return done;
}
