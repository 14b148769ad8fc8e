#include "engine/poi/__ZLVPoi.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kPoiVersionWord = ZLV::versionWord("__ZLVPoi", 10);
[[maybe_unused]] const bool kPoiRegistered =
    ZLV::registerSerializedType<__ZLVPoi, __ZLVFeature, __ZLVLocationAware>(__ZLVSerializedType::Poi);

} // namespace

__ZLVPoi::__ZLVPoi(const JsonValue& value) : __ZLVFeature(value) {
    // The feature has refused a value or properties that are not objects.
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (!__ZLVStringHelper::isContentKey(member->key, "properties")) {
            continue;
        }
        for (const JsonEntry* property = member->value.toNode(); property; property = property->next) {
            if (__ZLVStringHelper::isContentKey(property->key, "translations")) {
                _translations.parse(property->value);
            }
        }
    }
}

bool __ZLVPoi::operator==(const __ZLVPoi& other) const {
    return __ZLVFeature::operator==(other) && _translations == other._translations;
}

std::string __ZLVPoi::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVPoi: ";
    ZLV::printField(stream, _translations, "_translations", true);
    stream << " / " << __ZLVFeature::toString() << "}";
    return stream.str();
}

bool __ZLVPoi::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kPoiVersionWord);
    return record.begin() && record.base(__ZLVFeature::serialization(operation, stream)) &&
           record.field("_translations", _translations) && record.end();
}
