#pragma once

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializedType.h"

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

// Type codes of records stored through pointers, and what each code makes and how it compares.
//
// The table is filled from one explicit list, ZLVSerializedTypeList.cpp, the one file of the core that
// names every record class. The registry runs the list once (std::call_once) before its first lookup or
// registration, so no linker can leave a record class out of a program that reads stored data, and no
// order of static initialisation matters. A registration names the class made for the code and the
// classes a stored pointer of that code may be read into (the class itself and the polymorphic bases
// listed). Reading a pointer to T accepts only a code registered as readable as T; any other code fails
// the read, so an object of one class is never used as another.
//
// Adding a record class: give it an enumerator in __ZLVSerializedType.h, include its header in
// ZLVSerializedTypeList.cpp and add one line there, in code order:
//
//     registerSerializedType<__ZLVGeoPoint, __ZLVGeometry>(T::GeoPoint);
//
// then give it a row in the stored-forms table of the tests
// (tests/engine/core/ZLVSerializedTypeListTest.cpp). The factory defaults to `new Record()` and the equality
// to `a == b`; a class whose empty object or equality differs passes its own (`+[] { return new
// Site(ZLV::kUnset, "", ""); }`), and a code whose class is never made (an abstract base, or a code two
// classes share) passes nullptr as factory. Tests may register classes of their own under codes the list does
// not use.
namespace ZLV {

namespace serialized_type_detail {

using ErasedFunction = void (*)();

// One class a record of a code may be seen as: the pointer adjustment from the record to it and back.
struct View {
    const std::type_info* type = nullptr;
    void* (*fromRecord)(void* record) = nullptr;
    // Null when the object is not a record of the registered class.
    const void* (*toRecord)(const void* view) = nullptr;
    bool deletesRecord = false; // deleting through this view destroys the whole record
};

inline constexpr size_t kMaxViews = 6;

struct Entry {
    const std::type_info* recordType = nullptr;
    ErasedFunction make = nullptr; // Record* (*)(); null: the code names no object to make
    void* (*invokeMake)(ErasedFunction make) = nullptr;
    std::shared_ptr<void> (*share)(void* record) = nullptr;
    void (*destroy)(void* record) = nullptr;
    ErasedFunction isEqual = nullptr; // bool (*)(const Record&, const Record&)
    bool (*invokeIsEqual)(ErasedFunction isEqual, const void* a, const void* b) = nullptr;
    std::array<View, kMaxViews> views{};
    size_t viewCount = 0;
};

bool registerEntry(__ZLVSerializedType code, const Entry& entry);
// Registers every stored record class (ZLVSerializedTypeList.cpp). Run once by the registry itself
// before its first lookup or registration; never call it directly.
void registerSerializedTypeList();
// A new object for `code` owned by the result, pointing at its `as` view; empty with a log line when
// the code is unknown, makes nothing, or is not readable as `as` (null: the record's own class).
std::shared_ptr<void> makeShared(__ZLVSerializedType code, const std::type_info* as);
// As makeShared, for a plain owning pointer of type `as`: also refused when deleting through `as`
// would not destroy the whole record. `destroy(record)` releases the result.
struct RawRecord {
    void* view = nullptr;
    void* record = nullptr;
    void (*destroy)(void* record) = nullptr;
};
RawRecord makeRaw(__ZLVSerializedType code, const std::type_info& as);
bool isEqualAs(__ZLVSerializedType code, const std::type_info& as, const void* a, const void* b);

template <class Record> void* invokeMake(ErasedFunction make) {
    return reinterpret_cast<Record* (*)()>(make)();
}
template <class Record> Record* makeDefault() {
    return new Record();
}
template <class Record> bool invokeIsEqual(ErasedFunction isEqual, const void* a, const void* b) {
    return reinterpret_cast<bool (*)(const Record&, const Record&)>(isEqual)(*static_cast<const Record*>(a),
                                                                             *static_cast<const Record*>(b));
}
template <class Record> bool equalDefault(const Record& a, const Record& b) {
    return a == b;
}
template <class Record> std::shared_ptr<void> share(void* record) {
    // Owned as the record's own class, so a record that hands out shared references to itself can.
    return std::shared_ptr<Record>(static_cast<Record*>(record));
}
template <class Record> void destroy(void* record) {
    delete static_cast<Record*>(record);
}
template <class Record, class As> View makeView() {
    View view;
    view.type = &typeid(As);
    view.fromRecord = [](void* record) -> void* { return static_cast<As*>(static_cast<Record*>(record)); };
    view.toRecord = [](const void* object) -> const void* {
        auto as = static_cast<const As*>(object);
        if constexpr (std::is_same_v<As, Record>) {
            return as;
        } else {
            return dynamic_cast<const Record*>(as);
        }
    };
    view.deletesRecord = std::is_same_v<As, Record> || std::has_virtual_destructor_v<As>;
    return view;
}

} // namespace serialized_type_detail

// Registers `Record` under `code`. `ReadableAs` are base classes a stored pointer of this code may be
// read into; they must be polymorphic with a virtual destructor. Registering the same class under a
// code again is harmless; registering another class under a taken code fails with an error line.
template <class Record, class... ReadableAs>
bool registerSerializedType(__ZLVSerializedType code,
                            Record* (*make)() = &serialized_type_detail::makeDefault<Record>,
                            bool (*isEqual)(const Record&,
                                            const Record&) = &serialized_type_detail::equalDefault<Record>) {
    static_assert(sizeof...(ReadableAs) + 1 <= serialized_type_detail::kMaxViews);
    static_assert((std::is_base_of_v<ReadableAs, Record> && ...),
                  "a readable class must be a base of the record");
    static_assert((std::has_virtual_destructor_v<ReadableAs> && ...),
                  "a readable base needs a virtual destructor");
    namespace d = serialized_type_detail;
    d::Entry entry;
    entry.recordType = &typeid(Record);
    entry.make = reinterpret_cast<d::ErasedFunction>(make);
    entry.invokeMake = &d::invokeMake<Record>;
    entry.isEqual = reinterpret_cast<d::ErasedFunction>(isEqual);
    entry.invokeIsEqual = &d::invokeIsEqual<Record>;
    if constexpr (!std::is_abstract_v<Record>) {
        entry.share = &d::share<Record>;
        entry.destroy = &d::destroy<Record>;
    } else {
        entry.make = nullptr;
    }
    entry.views = {d::makeView<Record, Record>(), d::makeView<Record, ReadableAs>()...};
    entry.viewCount = sizeof...(ReadableAs) + 1;
    return d::registerEntry(code, entry);
}

// A new, empty object for `code`, seen as `T` (the registered class itself when T is void); empty for
// code None, and empty after the error "Invalid type for deserialization %d" for a code that is
// unknown or names no object to make, or after an error when the code is not readable as T.
template <class T = void> std::shared_ptr<T> deserializationFactory(__ZLVSerializedType code) {
    if constexpr (std::is_void_v<T>) {
        return serialized_type_detail::makeShared(code, nullptr);
    } else {
        return std::static_pointer_cast<T>(serialized_type_detail::makeShared(code, &typeid(T)));
    }
}

// The equality of the class registered for `code` on two records of that class (code None compares
// the addresses). Logs "Invalid type for is equal compare %d" and answers false for an unknown code.
bool serializedTypeIsEqual(__ZLVSerializedType code, const void* a, const void* b);

// The same through pointers to a class the code is readable as (for instance two geometries compared
// under the code of the first): each pointer is adjusted to the registered class, and an object that
// is not of that class compares unequal.
template <class T> bool serializedTypeIsEqual(__ZLVSerializedType code, const T* a, const T* b) {
    return serialized_type_detail::isEqualAs(code, typeid(T), a, b);
}

} // namespace ZLV
