#include "engine/input/__ZLVBeaconCodecOperation.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kBeaconCodecOperationVersionWord = ZLV::versionWord("__ZLVBeaconCodecOperation", 1);
// The abstract base names no object to make; registered so that its code reads as an error.
} // namespace

__ZLVBeaconCodecOperation::__ZLVBeaconCodecOperation(int startBit, int bitLength, const std::string& name)
    : _startBit(startBit), _bitLength(bitLength), _name(name) {}

bool __ZLVBeaconCodecOperation::fitsPayload(size_t payloadSize) const {
    if (_startBit < 0 || _bitLength < 0) {
        return false;
    }
    const int64_t start = _startBit / 8;
    const int64_t end = (static_cast<int64_t>(_startBit) + _bitLength) / 8;
    if (end <= start) {
        return true; // no word
    }
    const int64_t words = (end - start + 3) / 4;
    return start + 4 * words <= static_cast<int64_t>(payloadSize);
}

void __ZLVBeaconCodecOperation::dump() const {
    ZLV_LOG_INFO("%s", toString().c_str());
}

std::string __ZLVBeaconCodecOperation::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVBeaconCodecOperation: ";
    ZLV::printField(stream, _startBit, "_startBit", true);
    ZLV::printField(stream, _bitLength, "_bitLength", true);
    ZLV::printField(stream, _name, "_name", false);
    stream << "}";
    return stream.str();
}

bool __ZLVBeaconCodecOperation::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kBeaconCodecOperationVersionWord);
    return record.begin() && record.field("_startBit", _startBit) && record.field("_bitLength", _bitLength) &&
           record.field("_name", _name) && record.end();
}

bool __ZLVBeaconCodecOperation::operator==(const __ZLVBeaconCodecOperation& other) const {
    return _startBit == other._startBit && _bitLength == other._bitLength && _name == other._name;
}
