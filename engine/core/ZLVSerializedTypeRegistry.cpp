#include "engine/core/ZLVSerializedTypeRegistry.h"

#include "engine/core/__ZLVLogger.h"

#include <atomic>
#include <mutex>

namespace ZLV {
namespace serialized_type_detail {
namespace {

// Codes are small; one slot each. A slot is written once under the mutex and published through
// `ready`, so readers (every pointer read) take no lock. Constant-initialised, so a registration made
// from any static initialiser finds it ready whatever the order of initialisation.
constexpr int kSlotCount = 256;

struct Slot {
    std::atomic<bool> ready{false};
    Entry entry;
};

struct Registry {
    std::once_flag listOnce;
    std::mutex mutex;
    std::array<Slot, kSlotCount> slots;
};

constinit Registry gRegistry;
// Set on the thread running the list, whose own registrations must not wait for the list.
thread_local bool tRegisteringList = false;

// The list of every record class, run once before anything is looked up or registered: the list's
// registrations therefore always come first, whatever registers from a static initialiser.
void ensureListRegistered() {
    if (tRegisteringList) {
        return;
    }
    std::call_once(gRegistry.listOnce, [] {
        tRegisteringList = true;
        registerSerializedTypeList();
        tRegisteringList = false;
    });
}

int codeNumber(__ZLVSerializedType code) {
    return static_cast<int>(code);
}

const Entry* find(__ZLVSerializedType code) {
    ensureListRegistered();
    const int number = codeNumber(code);
    if (number <= 0 || number >= kSlotCount) {
        return nullptr;
    }
    const Slot& slot = gRegistry.slots[static_cast<size_t>(number)];
    return slot.ready.load(std::memory_order_acquire) ? &slot.entry : nullptr;
}

const View* findView(const Entry& entry, const std::type_info& as) {
    for (size_t i = 0; i < entry.viewCount; ++i) {
        if (*entry.views[i].type == as) {
            return &entry.views[i];
        }
    }
    return nullptr;
}

// The entry that can make an object of `code`, with the view `as` (the record's own when null).
const Entry* entryForMaking(__ZLVSerializedType code, const std::type_info* as, const View*& view) {
    const Entry* entry = find(code);
    if (entry == nullptr || entry->make == nullptr) {
        ZLV_LOG_ERROR("Invalid type for deserialization %d", codeNumber(code));
        return nullptr;
    }
    view = as == nullptr ? &entry->views[0] : findView(*entry, *as);
    if (view == nullptr) {
        ZLV_LOG_ERROR("Type %d does not name the expected class, refusing to deserialize it",
                      codeNumber(code));
        return nullptr;
    }
    return entry;
}

} // namespace

bool registerEntry(__ZLVSerializedType code, const Entry& entry) {
    ensureListRegistered();
    const int number = codeNumber(code);
    if (number <= 0 || number >= kSlotCount) {
        ZLV_LOG_ERROR("Cannot register serialized type %d: out of range", number);
        return false;
    }
    std::lock_guard lock(gRegistry.mutex);
    Slot& slot = gRegistry.slots[static_cast<size_t>(number)];
    if (slot.ready.load(std::memory_order_relaxed)) {
        if (*slot.entry.recordType == *entry.recordType) {
            return true;
        }
        ZLV_LOG_ERROR("Serialized type %d is already registered for another class", number);
        return false;
    }
    slot.entry = entry;
    slot.ready.store(true, std::memory_order_release);
    return true;
}

std::shared_ptr<void> makeShared(__ZLVSerializedType code, const std::type_info* as) {
    if (code == __ZLVSerializedType::None) {
        return nullptr;
    }
    const View* view = nullptr;
    const Entry* entry = entryForMaking(code, as, view);
    if (entry == nullptr) {
        return nullptr;
    }
    std::shared_ptr<void> owner = entry->share(entry->invokeMake(entry->make));
    return std::shared_ptr<void>(owner, view->fromRecord(owner.get()));
}

RawRecord makeRaw(__ZLVSerializedType code, const std::type_info& as) {
    if (code == __ZLVSerializedType::None) {
        return {};
    }
    const View* view = nullptr;
    const Entry* entry = entryForMaking(code, &as, view);
    if (entry == nullptr) {
        return {};
    }
    if (!view->deletesRecord) {
        ZLV_LOG_ERROR(
            "Type %d cannot be owned through a plain pointer to a base without a virtual destructor",
            codeNumber(code));
        return {};
    }
    void* record = entry->invokeMake(entry->make);
    return {view->fromRecord(record), record, entry->destroy};
}

bool isEqualAs(__ZLVSerializedType code, const std::type_info& as, const void* a, const void* b) {
    if (code == __ZLVSerializedType::None) {
        return a == b;
    }
    const Entry* entry = find(code);
    const View* view = entry == nullptr ? nullptr : findView(*entry, as);
    if (view == nullptr) {
        ZLV_LOG_ERROR("Invalid type for is equal compare %d", codeNumber(code));
        return false;
    }
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    const void* recordA = view->toRecord(a);
    const void* recordB = view->toRecord(b);
    if (recordA == nullptr || recordB == nullptr) {
        return false;
    }
    return entry->invokeIsEqual(entry->isEqual, recordA, recordB);
}

} // namespace serialized_type_detail

bool serializedTypeIsEqual(__ZLVSerializedType code, const void* a, const void* b) {
    namespace d = serialized_type_detail;
    if (code == __ZLVSerializedType::None) {
        return a == b;
    }
    const d::Entry* entry = d::find(code);
    if (entry == nullptr) {
        ZLV_LOG_ERROR("Invalid type for is equal compare %d", static_cast<int>(code));
        return false;
    }
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return entry->invokeIsEqual(entry->isEqual, a, b);
}

} // namespace ZLV
