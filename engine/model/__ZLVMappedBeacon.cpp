#include "engine/model/__ZLVMappedBeacon.h"

#include "engine/content/ZLVContentRanges.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kMappedBeaconVersionWord = ZLV::versionWord("__ZLVMappedBeacon", 5);

} // namespace

__ZLVMappedBeacon::__ZLVMappedBeacon(const JsonValue& value) : __ZLVFeature(value) {
    if (getProperty("isEnabled").isNull()) {
        setProperty("isEnabled", __ZLVValue(true));
    }
    validatePropertyUuid("uuid", false);
    // Numbers outside what a beacon can send refuse the beacon; other kinds are left to the getters.
    const auto requireNumberInRange = [this](const char* key, double lowest, double highest) {
        const __ZLVValue value = getProperty(key);
        if (value.getType() == __ZLVValue::Integer || value.getType() == __ZLVValue::Real) {
            __ZLVJsonHelper::requireInRange(value.getReal(), lowest, highest, key);
        }
    };
    requireNumberInRange("major", 0.0, ZLV::kHighestBeaconNumber);
    requireNumberInRange("minor", 0.0, ZLV::kHighestBeaconNumber);
    requireNumberInRange("txPower", ZLV::kLowestTxPower, ZLV::kHighestTxPower);
}

__ZLVUuid __ZLVMappedBeacon::getUuid() const {
    return getProperty("uuid").getUuid();
}

int32_t __ZLVMappedBeacon::getMajor() const {
    return static_cast<int32_t>(getProperty("major").getInteger());
}

int32_t __ZLVMappedBeacon::getMinor() const {
    return static_cast<int32_t>(getProperty("minor").getInteger());
}

bool __ZLVMappedBeacon::isEnabled() const {
    return getProperty("isEnabled").getInteger() == 1;
}

bool __ZLVMappedBeacon::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kMappedBeaconVersionWord);
    return record.begin() && record.base(__ZLVFeature::serialization(operation, stream)) && record.end();
}
