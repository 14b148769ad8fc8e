#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/JsonValue.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/core/__ZLVValue.h"
#include "engine/model/__ZLVGeometry.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVLocationAware.h"

class __ZLVSiteBuildingManager;

// The engine's GeoJSON feature: one thing on a site's map, with an identifier, a type code, a geometry,
// a location, an optional external identifier and free properties. The common base of the content
// records read from one GeoJSON feature each (mapped beacon, obstacle, graph node, ...): the feature
// part is read first, then the derived record takes its own values out of the property map.
//
// A feature read from JSON always satisfies isValid; one built from parts is not checked. Copies share
// the geometry and the location's cached objects. Built on one thread, then shared read-only; only a
// derived reader calls setProperty, while it builds its record.
class __ZLVFeature : public __ZLVLocationAware {
public:
    using PropertyMap = std::unordered_map<std::string, __ZLVValue>;

    // Nil identifier, empty texts, no geometry, unset location: the empty record that is read into.
    __ZLVFeature() = default;
    // One GeoJSON feature object. Member names ("properties", "geometry", "fid", "typeCode", "eid") are
    // trimmed and compared without case; every other property is kept under its exact name. Throws
    // __ZLVJsonDataError when the value cannot make a valid feature (not an object included).
    explicit __ZLVFeature(const JsonValue& value);
    // Each part copied, nothing checked.
    __ZLVFeature(const __ZLVUuid& fid, const std::string& typeCode,
                 const std::shared_ptr<__ZLVGeometry>& geometry, const __ZLVLocation& location,
                 const std::string& eid, const PropertyMap& properties);
    __ZLVFeature(const __ZLVFeature& other) = default;
    __ZLVFeature& operator=(const __ZLVFeature& other) = default;
    // Takes the content over without copying it (a table built from records just read); the record
    // moved from is only to be destroyed or assigned.
    __ZLVFeature(__ZLVFeature&& other) = default;
    __ZLVFeature& operator=(__ZLVFeature&& other) = default;

    // A new feature read from GeoJSON text; empty (after an error line) for an empty text, text that is
    // not JSON, or JSON that is not a valid feature. Never throws for bad input.
    static std::shared_ptr<__ZLVFeature> fromJson(const std::string& text);

    __ZLVUuid getFid() const { return _fid; }
    std::string getTypeCode() const { return _typeCode; }
    std::shared_ptr<__ZLVGeometry> getGeometry() const { return _geometry; }
    std::string getEid() const { return _eid; }
    PropertyMap getProperties() const { return _properties.toMap(); }
    // The value under exactly `key`; the null value when there is none.
    __ZLVValue getProperty(const std::string& key) const;
    // The members of the map value under "extra"; empty when "extra" is missing or not a map.
    PropertyMap getExtraData() const;
    void setProperty(const std::string& key, const __ZLVValue& value);
    // A number that changes whenever the record's content is replaced or changed (read, property set):
    // what a derived record made from that content stays right while the number stands. Copies take it
    // along, since they hold the same content; numbers are never reused within the process.
    uint64_t getRevision() const { return _revision; }
    // The newest revision any record was given: while it stands, no record's content changed.
    static uint64_t getLatestRevision();

    // Identifier not nil, type code not empty, a geometry, and a valid point.
    bool isValid() const;

    // True when `predicate` accepts the property under `key` (the null value when missing). Otherwise
    // logs "Property %s of %s (value= %s) failed validation: %s" and, with `raise`, throws
    // __ZLVJsonDataError, else answers false.
    bool validateProperty(const std::string& key, const std::function<bool(const __ZLVValue&)>& predicate,
                          const std::string& message, bool raise) const;
    // The property is a uuid value.
    bool validatePropertyUuid(const std::string& key, bool raise) const;
    // The property is not truthy (missing, null, empty text...) or is a uuid value.
    bool validatePropertyUuidOptional(const std::string& key, bool raise) const;

    // Identifiers, type codes, geometries (__ZLVGeometry::isEqual), locations, external identifiers and
    // property maps all equal.
    bool operator==(const __ZLVFeature& other) const;

    __ZLVLocation getLocation() const override { return _location; }
    // Fills the cached objects of the feature's location; the only change a shared feature may see.
    void populateLocation(__ZLVSiteBuildingManager& manager) override;
    // As above; nothing happens without a manager.
    void populateLocation(const std::shared_ptr<__ZLVSiteBuildingManager>& manager);
    // Version word ("__ZLVFeature", 3), then _fid, _typeCode, _geometry (shared pointer), _location, _eid
    // and _properties.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::Feature; }
    // {__ZLVFeature: fid=..., typeCode=..., geometry=<text or null>, location=..., properties={name: value},
    //  eid=...}
    std::string toString() const override;
    // {"type": "Feature", "geometry": <geometry or null>, "properties": {"fid", "typeCode", "eid", then
    // "sid", "bid" and "lvl" when set, then every property (a property of a fixed name replaces it)}}.
    virtual nlohmann::json toJson() const;

protected:
    // Reads the feature's "properties" object; throws __ZLVJsonDataError when it is not an object or a
    // "fid", "typeCode" or "eid" has a kind its reader refuses.
    void parseProperties(const JsonValue& value);

private:
    // The properties, in one of two forms that answer alike. Most features hold a handful (a graph
    // node: "bid", "lvl", "sid" and its "neighbors"), and a site holds tens of thousands of features:
    // a flat list of name and value, in the order the names first came (a repeated name keeps its
    // place and takes the later value), costs no bucket array and no node per property. Replaying the
    // list into an empty PropertyMap rebuilds the very map a feature read the same way held, iteration
    // order included, so getProperties, the log text and the stored form stay those of that map. A
    // feature made from a caller's map, or one whose list grows long, holds a PropertyMap instead.
    class Properties {
    public:
        using key_type = std::string;
        using mapped_type = __ZLVValue;

        Properties() = default;
        explicit Properties(const PropertyMap& given) : _map(std::make_unique<PropertyMap>(given)) {}
        Properties(const Properties& other);
        Properties(Properties&& other) noexcept = default;
        Properties& operator=(const Properties& other);
        Properties& operator=(Properties&& other) noexcept = default;

        PropertyMap toMap() const;
        // The value under exactly `key`; null when there is none.
        const __ZLVValue* find(const std::string& key) const;
        size_t size() const { return _map ? _map->size() : _list.size(); }
        // As PropertyMap::insert_or_assign.
        void insert_or_assign(std::string key, __ZLVValue value);
        // Room for `count` more properties, so that a list read whole holds no spare places.
        void reserve(size_t count);
        // Calls `visit(name, value)` for each property, in no particular order.
        template <class Visit> void forEach(Visit visit) const {
            if (_map) {
                for (const auto& [name, value] : *_map) {
                    visit(name, value);
                }
            } else {
                for (const auto& [name, value] : _list) {
                    visit(name, value);
                }
            }
        }
        // The stored form of the PropertyMap (see toMap); a read adds entries in stored order.
        bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

    private:
        std::vector<std::pair<std::string, __ZLVValue>> _list; // unused once `_map` is set
        std::unique_ptr<PropertyMap> _map;
    };

    __ZLVUuid _fid;
    std::string _typeCode;                    // the code of a feature type
    std::shared_ptr<__ZLVGeometry> _geometry; // may be empty; shared by copies
    __ZLVLocation _location;
    std::string _eid; // external identifier; empty when the content gives none
    Properties _properties;
    uint64_t _revision = 0; // 0 for the empty record; see getRevision
};
