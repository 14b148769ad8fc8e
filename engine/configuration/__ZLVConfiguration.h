#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVUnset.h"

// The configuration of one scope: global (site and building ZLV::kUnset), one site (building ZLV::kUnset) or
// one building. It holds one section per configurable part of the engine, each registered with its
// catalogue. Sections are shared by every copy of a configuration; an immutable configuration never
// changes after construction, and merges build new sections. No lock: built on one thread, then
// shared read-only.
//
// Every slot is held as a plain section: merges and stored configurations produce plain sections
// with the slot's catalogue, and every reader treats a slot only as a section.
class __ZLVConfiguration {
public:
    using Section = std::shared_ptr<__ZLVConfigurationSection>;
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::Configuration;

    // Every section at its catalogue defaults, with the given mutability; no site, no building.
    explicit __ZLVConfiguration(bool isMutable);
    // Reads a configuration document (immutable). The object may stand under a wrapper member
    // "globalConfiguration", "siteConfiguration" or "buildingConfiguration" (the last one counts).
    // Throws __ZLVJsonDataError when the object to read is not a JSON object.
    __ZLVConfiguration(const JsonValue& value, int32_t siteId, int32_t buildingId);

    // Reads the sections of a configuration object into this configuration and takes the two
    // identifiers. Throws __ZLVJsonDataError when `object` is not a JSON object.
    void parseConfiguration(const JsonValue& object, int32_t siteId, int32_t buildingId);

    Section getPositionManagerConfiguration() const { return _sections[kPositionManager]; }
    Section getSdkConfiguration() const { return _sections[kSdk]; }
    Section getGeofenceManagerConfiguration() const { return _sections[kGeofenceManager]; }
    Section getLocationSharingConfiguration() const { return _sections[kLocationSharing]; }
    Section getPathManagerConfiguration() const { return _sections[kPathManager]; }
    Section getPoiManagerConfiguration() const { return _sections[kPoiManager]; }
    Section getUserInterfaceConfiguration() const { return _sections[kUserInterface]; }
    Section getDataManagerConfiguration() const { return _sections[kDataManager]; }
    Section getAppStateManagerConfiguration() const { return _sections[kAppStateManager]; }
    Section getAugmentingRealityConfiguration() const { return _sections[kAugmentingReality]; }
    Section getAnalyticsConfiguration() const { return _sections[kAnalytics]; }
    int32_t getSiteId() const { return _siteId; }
    int32_t getBuildingId() const { return _buildingId; }

    // A new configuration: every section of this one with the set items of `other`'s section laid
    // over it, and `other`'s identifiers. Shares no section with either input.
    std::shared_ptr<__ZLVConfiguration> merge(const std::shared_ptr<__ZLVConfiguration>& other,
                                              bool checkReadOnly) const;

    // A new configuration: this one with every item that `other` holds as set withdrawn (back at its
    // default, no longer set); this one's identifiers. Shares no section with either input.
    std::shared_ptr<__ZLVConfiguration> withdraw(const std::shared_ptr<__ZLVConfiguration>& other) const;
    // Equal section contents (not addresses) and equal identifiers.
    bool operator==(const __ZLVConfiguration& other) const;

    // Deserialize reads, Serialize writes: version word, the eleven sections as shared-pointer records, then
    // the building and site identifiers.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    // The slots in stored order (the stored field names are "_positionManager" ... "_analytics").
    enum Slot : size_t {
        kPositionManager,
        kSdk,
        kGeofenceManager,
        kLocationSharing,
        kPathManager,
        kPoiManager,
        kUserInterface,
        kDataManager,
        kAppStateManager,
        kAugmentingReality,
        kAnalytics,
        kSlotCount
    };

    std::array<Section, kSlotCount> _sections;
    int32_t _buildingId = ZLV::kUnset;
    int32_t _siteId = ZLV::kUnset;
};
