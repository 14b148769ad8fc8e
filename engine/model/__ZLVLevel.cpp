/*
 * Builds a level, compares it by content and moves it through a versioned binary record, with one
 * function serving both reading and writing.
 */
#include "engine/model/__ZLVLevel.h"

#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kLevelVersionWord = ZLV::versionWord("__ZLVLevel", 4);

} // namespace

__ZLVLevel::__ZLVLevel(int32_t index, const std::string& shortTitle, const std::string& longTitle,
                       const std::shared_ptr<__ZLVBuilding>& building, const std::string& description)
    : _index(index), _shortTitle(shortTitle), _longTitle(longTitle), _description(description),
      _building(building) {}

bool __ZLVLevel::operator==(const __ZLVLevel& other) const {
    return _index == other._index && _shortTitle == other._shortTitle && _longTitle == other._longTitle &&
           _description == other._description && _geometry == other._geometry;
}

bool __ZLVLevel::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kLevelVersionWord);
    // The chain fixes the order of the fields, which must stay the same for reading and writing.
    // It stops at the first failure, so a failed read can leave the earlier fields already
    // replaced.
    return record.begin() && record.field("_index", _index) && record.field("_shortTitle", _shortTitle) &&
           record.field("_longTitle", _longTitle) && record.field("_description", _description) &&
           record.field("_geometry", _geometry) && record.end();
}
