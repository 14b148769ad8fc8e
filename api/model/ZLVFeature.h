#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "api/model/ZLVAttributeValue.h"
#include "api/model/ZLVLocationAware.h"

class __ZLVFeature;
class __ZLVValue;
class ZLVGeometry;
class ZLVLocation;

// The application's immutable view of one engine feature: a thing on a site's map with an identifier,
// a type code, a geometry, a place, an external identifier and free properties. The base of every
// content model that is a feature; a subclass keeps its own typed reference to the same record.
//
// Two features are equal when identifier, external identifier, type code and geometry are equal; a
// feature whose geometry has no public view equals no feature. The hash follows that equality.
class ZLVFeature : public ZLVLocationAware {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVFeature> initWithFeature(const std::shared_ptr<__ZLVFeature>& feature);
    // A new record with a new random identifier. The geometry's record is shared, not copied; the
    // location's is copied. Empty without a location: a feature has a place.
    static std::shared_ptr<ZLVFeature> initWithTypeCode(const std::string& typeCode,
                                                        const std::shared_ptr<ZLVGeometry>& geometry,
                                                        const std::shared_ptr<ZLVLocation>& location,
                                                        const std::optional<std::string>& externalId,
                                                        const std::optional<ZLVAttributes>& attributes);
    // The feature of one GeoJSON feature text, by the engine's reader; empty (the reader logs why) when
    // the text is not a valid feature.
    static std::shared_ptr<ZLVFeature> initWithGeoJson(const std::string& text);

    // 36 lower-case hexadecimal characters in groups 8-4-4-4-12.
    std::string identifier() const;
    // Empty when the record has none.
    std::string externalId() const;
    std::string typeCode() const;
    // The view of the record's geometry: a circle, a point, a polygon, a multi-polygon or a line string;
    // none for any other kind or no geometry. Shares the record.
    std::shared_ptr<ZLVGeometry> geometry() const;
    // A new location over a copy of the record's.
    std::shared_ptr<ZLVLocation> location() const override;
    // Every property with a public form: numbers, texts and lists. Booleans, nulls, identifiers and maps
    // ("extra" among them) are left out, as applications have always seen them.
    ZLVAttributes attributes() const;
    // The entries of the map under "extra"; empty when there is none or it is not a map.
    ZLVAttributes extraData() const;
    // The property of exactly `key`; none when missing or without a public form.
    std::optional<ZLVAttributeValue> attributeForKey(const std::string& key) const;

    bool isEqual(const ZLVLocationAware& other) const override;
    size_t hash() const override;
    // "ZLVFeature id<identifier> typeCode<type code>".
    virtual std::string description() const;

    // The conversions between engine values and public values. Engine to public: integers and reals
    // become numbers, texts texts, arrays lists (elements without a public form left out); every other
    // kind has none. Public to engine: a number becomes an integer when it has no fraction, else a real
    // (a boolean is the number 0 or 1); a text becomes a text, or an identifier when it has an
    // identifier's form; a list an array; a map the null value.
    static std::optional<ZLVAttributeValue> objectFromCppValue(const __ZLVValue& value);
    static ZLVAttributeValue::List arrayFromCppArray(const __ZLVValue& array);
    static ZLVAttributes
    attributesFromAttributes(const std::unordered_map<std::string, __ZLVValue>& properties);
    static __ZLVValue cppValueFromObject(const ZLVAttributeValue& value);
    static __ZLVValue cppValueFromNumber(double number);
    static __ZLVValue cppValueFromString(const std::string& text);
    static __ZLVValue cppValueFromArray(const ZLVAttributeValue::List& list);
    static std::unordered_map<std::string, __ZLVValue>
    cppAttributesFromAttributes(const ZLVAttributes& attributes);

protected:
    explicit ZLVFeature(const std::shared_ptr<__ZLVFeature>& feature);

private:
    const std::shared_ptr<__ZLVFeature> _feature;
};

ZLV_MODEL_HASH(ZLVFeature);
