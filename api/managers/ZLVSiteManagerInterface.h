/*
 * Declares the lookups, lists and delegate registration that callers use without depending on the
 * engine-backed class. Sites, buildings and levels obtained here serve in turn as arguments to the
 * beacon queries.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZLVBuilding;
class ZLVLevel;
class ZLVMappedBeacon;
class ZLVSite;
class ZLVSiteManagerDelegate;

// What the application and the screens hold of the site manager facade: listeners, site and building
// lookups, and the stored mapped beacons.
class ZLVSiteManagerInterface {
public:
    using SiteList = std::vector<std::shared_ptr<ZLVSite>>;
    using MappedBeaconList = std::vector<std::shared_ptr<ZLVMappedBeacon>>;

    virtual ~ZLVSiteManagerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVSiteManagerDelegate>& listener) = 0;
    // Lookups can answer an empty pointer, so check the result before using it.
    virtual std::shared_ptr<ZLVSite> siteWithInternalIdentifier(int32_t internalIdentifier) const = 0;
    virtual std::shared_ptr<ZLVSite>
    siteWithExternalIdentifier(const std::string& externalIdentifier) const = 0;
    virtual std::shared_ptr<ZLVBuilding> buildingWithInternalIdentifier(int32_t internalIdentifier) const = 0;
    virtual std::shared_ptr<ZLVBuilding>
    buildingWithExternalIdentifier(const std::string& externalIdentifier) const = 0;
    // Lists are returned by value: a caller may reorder or trim its copy, while the models inside
    // are shared pointers.
    virtual SiteList sites() const = 0;
    virtual MappedBeaconList mappedBeacons() const = 0;
    virtual MappedBeaconList mappedBeaconsForSite(const std::shared_ptr<ZLVSite>& site) const = 0;
    virtual MappedBeaconList mappedBeaconsForBuilding(const std::shared_ptr<ZLVBuilding>& building) const = 0;
    // Takes the level model rather than a bare index, since an index has meaning only within its
    // building.
    virtual MappedBeaconList mappedBeaconsForLevel(const std::shared_ptr<ZLVLevel>& level) const = 0;
};
