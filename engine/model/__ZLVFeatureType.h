#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/model/__ZLVFeatureTypeClass.h"

struct JsonValue;

// One kind of map feature of a site's content: the code its features carry, its class, display
// texts and switches, shapes, categories and further free-form properties. Read from one object of
// the content's feature-types document, stored with the versioned binary serialization (type code
// 56) and held through shared pointers. The engine itself reads only the type code and the class.
class __ZLVFeatureType {
public:
    // Empty texts, class 0 (none), every switch false: the record the type factory reads into.
    __ZLVFeatureType() = default;

    // Reads one feature-type object. Throws __ZLVJsonDataError when the value or its "properties"
    // is not an object, or when a field reader refuses a member. A type whose object names no
    // class gets the unset class ZLV::kUnset.
    explicit __ZLVFeatureType(const JsonValue& json);

    // The code a stored pointer to a feature type is written with.
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::FeatureType;

    std::string getTypeCode() const { return _typeCode; }
    int32_t getClass() const { return _class; }

    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

    bool operator==(const __ZLVFeatureType& other) const;

private:
    void parseProperties(const JsonValue& properties);

    std::string _typeCode;
    std::string _title;
    int32_t _class = __ZLVFeatureTypeClassNone;
    std::string _iconImage;
    std::string _image;
    std::string _keyword;
    bool _isDescriptionEnabled = false;
    bool _isGeoJsonEnabled = false;
    bool _isMapObject = false;
    bool _isMultiLocation = false;
    bool _isSearchable = false;
    bool _isTitleEnabled = false;
    bool _isWalkable = false;
    bool _isZoomLevelConfigurable = false;
    std::string _mobileDisplayMode;
    std::vector<std::string> _shapes;
    std::vector<std::string> _categories;
    // Further properties as text, under their names exactly as the content writes them.
    std::unordered_map<std::string, std::string> _customFields;
};
