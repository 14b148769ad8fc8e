#include "engine/configuration/__ZLVConfiguration.h"

#include "engine/configuration/__ZLVAnalyticsConfiguration.h"
#include "engine/configuration/__ZLVAppStateManagerConfiguration.h"
#include "engine/configuration/__ZLVAugmentingRealityConfiguration.h"
#include "engine/configuration/__ZLVPathManagerConfiguration.h"
#include "engine/configuration/__ZLVPoiManagerConfiguration.h"
#include "engine/configuration/__ZLVPositionManagerConfiguration.h"
#include "engine/configuration/__ZLVSdkConfiguration.h"
#include "engine/configuration/__ZLVUserInterfaceConfiguration.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonValue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/services/__ZLVGeofenceManagerConfiguration.h"
#include "engine/services/__ZLVLocationSharingConfiguration.h"

namespace {

const char* const kStoredFieldNames[] = {
    "_positionManager", "_sdk",           "_geofenceManager", "_locationSharing", "_pathManager",
    "_poiManager",      "_userInterface", "_dataManager",     "_appStateManager", "_augmentingReality",
    "_analytics",
};

constexpr uint32_t kConfigurationVersionWord = ZLV::versionWord("__ZLVConfiguration", 15);

const char* const kWrapperNames[] = {"globalConfiguration", "buildingConfiguration", "siteConfiguration"};

template <typename Catalogue> std::shared_ptr<__ZLVConfigurationSection> makeSection(bool isMutable) {
    return std::make_shared<Catalogue>(isMutable);
}

template <typename Catalogue> std::shared_ptr<__ZLVConfigurationSection> readSection(const JsonValue& value) {
    return std::make_shared<Catalogue>(value);
}

} // namespace

__ZLVConfiguration::__ZLVConfiguration(bool isMutable)
    : _sections{
          makeSection<__ZLVPositionManagerConfiguration>(isMutable),
          makeSection<__ZLVSdkConfiguration>(isMutable),
          makeSection<__ZLVGeofenceManagerConfiguration>(isMutable),
          makeSection<__ZLVLocationSharingConfiguration>(isMutable),
          makeSection<__ZLVPathManagerConfiguration>(isMutable),
          makeSection<__ZLVPoiManagerConfiguration>(isMutable),
          makeSection<__ZLVUserInterfaceConfiguration>(isMutable),
          makeSection<__ZLVDataManagerConfiguration>(isMutable),
          makeSection<__ZLVAppStateManagerConfiguration>(isMutable),
          makeSection<__ZLVAugmentingRealityConfiguration>(isMutable),
          makeSection<__ZLVAnalyticsConfiguration>(isMutable),
      } {}

__ZLVConfiguration::__ZLVConfiguration(const JsonValue& value, int32_t siteId, int32_t buildingId)
    : __ZLVConfiguration(false) {
    const JsonValue* object = &value;
    if (value.getTag() == JSON_OBJECT) {
        for (const JsonEntry* member = value.toNode(); member != nullptr; member = member->next) {
            for (const char* wrapper : kWrapperNames) {
                if (__ZLVStringHelper::isContentKey(member->key, wrapper)) {
                    object = &member->value;
                }
            }
        }
    }
    parseConfiguration(*object, siteId, buildingId);
}

void __ZLVConfiguration::parseConfiguration(const JsonValue& object, int32_t siteId, int32_t buildingId) {
    if (object.getTag() != JSON_OBJECT) {
        // An array's elements carry no member names: reading one as sections would be guesswork.
        ZLV_LOG_WARNING("Configuration is not a JSON object (type %d), cannot read it", int(object.getTag()));
        throw __ZLVJsonDataError("err_json_format");
    }
    struct SectionMember {
        const char* name;
        Slot slot;
        std::shared_ptr<__ZLVConfigurationSection> (*read)(const JsonValue&);
    };
    static const SectionMember kSectionMembers[] = {
        {"positionManagerConfiguration", kPositionManager, &readSection<__ZLVPositionManagerConfiguration>},
        {"positionConfiguration", kPositionManager, &readSection<__ZLVPositionManagerConfiguration>},
        {"geofenceManagerConfiguration", kGeofenceManager, &readSection<__ZLVGeofenceManagerConfiguration>},
        {"locationSharingConfiguration", kLocationSharing, &readSection<__ZLVLocationSharingConfiguration>},
        {"pathManagerConfiguration", kPathManager, &readSection<__ZLVPathManagerConfiguration>},
        {"poiManagerConfiguration", kPoiManager, &readSection<__ZLVPoiManagerConfiguration>},
        {"userInterfaceConfiguration", kUserInterface, &readSection<__ZLVUserInterfaceConfiguration>},
        {"dataManagerConfiguration", kDataManager, &readSection<__ZLVDataManagerConfiguration>},
        {"appStateManagerConfiguration", kAppStateManager, &readSection<__ZLVAppStateManagerConfiguration>},
        {"augmentingRealityConfiguration", kAugmentingReality,
         &readSection<__ZLVAugmentingRealityConfiguration>},
        {"analyticsConfiguration", kAnalytics, &readSection<__ZLVAnalyticsConfiguration>},
    };

    // SDK items may stand at the top level; the SDK section passes over every other member silently.
    _sections[kSdk] = readSection<__ZLVSdkConfiguration>(object);

    for (const JsonEntry* member = object.toNode(); member != nullptr; member = member->next) {
        const SectionMember* section = nullptr;
        for (const SectionMember& candidate : kSectionMembers) {
            if (__ZLVStringHelper::isContentKey(member->key, candidate.name)) {
                section = &candidate;
                break;
            }
        }
        const bool isSdkSection =
            section == nullptr && __ZLVStringHelper::isContentKey(member->key, "sdkConfiguration");
        if (section == nullptr && !isSdkSection) {
            ZLV_LOG_VERBOSE("[Top Level configuration] Ignoring configuration key '%s'", member->key);
            continue;
        }
        if (member->value.getTag() != JSON_OBJECT) {
            ZLV_LOG_WARNING(
                "[Top Level configuration] Configuration key '%s' does not hold a JSON object, ignoring it",
                member->key);
            continue;
        }
        if (section != nullptr) {
            _sections[section->slot] = section->read(member->value);
        } else {
            // Items given at the top level win over the same items given here.
            _sections[kSdk] =
                readSection<__ZLVSdkConfiguration>(member->value)->merge(_sections[kSdk], false);
        }
    }
    _siteId = siteId;
    _buildingId = buildingId;
}

std::shared_ptr<__ZLVConfiguration>
__ZLVConfiguration::merge(const std::shared_ptr<__ZLVConfiguration>& other, bool checkReadOnly) const {
    auto merged = std::make_shared<__ZLVConfiguration>(*this);
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        merged->_sections[slot] = _sections[slot]->merge(other->_sections[slot], checkReadOnly);
    }
    merged->_buildingId = other->_buildingId;
    merged->_siteId = other->_siteId;
    return merged;
}

std::shared_ptr<__ZLVConfiguration>
__ZLVConfiguration::withdraw(const std::shared_ptr<__ZLVConfiguration>& other) const {
    auto result = std::make_shared<__ZLVConfiguration>(*this);
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        result->_sections[slot] = _sections[slot]->withdraw(other->_sections[slot]);
    }
    return result;
}

bool __ZLVConfiguration::operator==(const __ZLVConfiguration& other) const {
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        if (!(*_sections[slot] == *other._sections[slot])) {
            return false;
        }
    }
    return _siteId == other._siteId && _buildingId == other._buildingId;
}

bool __ZLVConfiguration::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kConfigurationVersionWord);
    if (!record.begin()) {
        return false;
    }
    const bool reading = operation == __ZLVSerializationOperation::Deserialize;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        // A slot is replaced only by a section read whole, so no slot is ever left empty.
        Section section = reading ? nullptr : _sections[slot];
        if (!record.field(kStoredFieldNames[slot], section)) {
            return false;
        }
        if (reading) {
            if (!section) {
                ZLV_LOG_ERROR("Failed to %sserialize %s", "de-", kStoredFieldNames[slot]);
                return false;
            }
            _sections[slot] = std::move(section);
        }
    }
    return record.field("_buildingId", _buildingId) && record.field("_siteId", _siteId) && record.end();
}
