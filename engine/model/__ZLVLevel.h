#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/model/__ZLVGeoPolygon.h"

class __ZLVBuilding;

// One floor of a building; the building is held weakly (the building owns its levels). Built by the
// content reader, then shared read-only.
class __ZLVLevel {
public:
    // The code a shared pointer to a level is stored with.
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::Level;

    // The empty record that is read into: index unset, empty texts, no building.
    __ZLVLevel() : __ZLVLevel(ZLV::kUnset, "", "", nullptr, "") {}
    // The outline starts as an empty polygon.
    __ZLVLevel(int32_t index, const std::string& shortTitle, const std::string& longTitle,
               const std::shared_ptr<__ZLVBuilding>& building, const std::string& description);

    // The level's index within its building; ZLV::kUnset when unset.
    int32_t getIndex() const { return _index; }
    std::string getShortTitle() const { return _shortTitle; }
    std::string getLongTitle() const { return _longTitle; }
    // Empty when the building no longer exists or was never set.
    std::shared_ptr<__ZLVBuilding> getBuilding() const { return _building.lock(); }
    void setBuilding(const std::shared_ptr<__ZLVBuilding>& building) { _building = building; }
    void setGeometry(const __ZLVGeoPolygon& geometry) { _geometry = geometry; }

    // The index is set (0 included).
    bool isValid() const { return _index != ZLV::kUnset; }

    // Index, titles, description and outline equal; the building is not compared.
    bool operator==(const __ZLVLevel& other) const;

    // Version word ("__ZLVLevel", 4), then _index, _shortTitle, _longTitle, _description and the outline's
    // own record. The building is not stored.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    int32_t _index;
    std::string _shortTitle;
    std::string _longTitle; // the public title
    std::string _description;
    std::weak_ptr<__ZLVBuilding> _building;
    __ZLVGeoPolygon _geometry; // outline
};
