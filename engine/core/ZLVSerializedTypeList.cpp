#include "engine/core/ZLVSerializedTypeRegistry.h"

#include "ar/engine/__ZLVARPath.h"
#include "ar/engine/__ZLVARPathNode.h"
#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVNetworkPackage.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/__ZLVValue.h"
#include "engine/input/__ZLVBeaconCodec.h"
#include "engine/input/__ZLVBeaconCodecEncryption.h"
#include "engine/input/__ZLVBeaconCodecField.h"
#include "engine/input/__ZLVBeaconCodecMappedField.h"
#include "engine/input/__ZLVBeaconCodecOperation.h"
#include "engine/input/__ZLVBeaconCodecScramble.h"
#include "engine/input/__ZLVJsonBeaconCodec.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeoLineString.h"
#include "engine/model/__ZLVGeoMultiLineString.h"
#include "engine/model/__ZLVGeoMultiPoint.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeometry.h"
#include "engine/model/__ZLVGeometryCollection.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVLocationAware.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathDirection.h"
#include "engine/routing/__ZLVPathNode.h"
#include "engine/services/__ZLVAnalyticsData.h"
#include "engine/services/__ZLVAnalyticsPathFindingData.h"
#include "engine/services/__ZLVAnalyticsSearchData.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceEvent.h"

// Every stored record class, one line each. The registry runs this once before its
// first lookup; being called from the registry, this file (and through it every record class) is always
// part of a program that reads stored data.
void ZLV::serialized_type_detail::registerSerializedTypeList() {
    using T = __ZLVSerializedType;
    registerSerializedType<__ZLVMappedBeacon, __ZLVFeature, __ZLVLocationAware>(T::MappedBeacon);
    registerSerializedType<__ZLVGraphNode, __ZLVFeature, __ZLVLocationAware>(T::GraphNode);
    registerSerializedType<__ZLVSiteGraph>(T::SiteGraph);
    registerSerializedType<__ZLVValue>(T::Value);
    // Stored sections and configurations are read into empty, immutable objects.
    registerSerializedType<__ZLVConfigurationSection>(
        T::ConfigurationSection, +[] { return new __ZLVConfigurationSection("", false); });
    registerSerializedType<__ZLVConfiguration>(
        T::Configuration, +[] { return new __ZLVConfiguration(false); });
    registerSerializedType<__ZLVLocation, __ZLVLocationAware>(T::Location);
    registerSerializedType<__ZLVSite>(T::Site);
    registerSerializedType<__ZLVBuilding>(T::Building);
    registerSerializedType<__ZLVLevel>(T::Level);
    registerSerializedType<__ZLVCalculatedLocation, __ZLVLocation, __ZLVLocationAware>(T::CalculatedLocation);
    registerSerializedType<__ZLVFeatureType>(T::FeatureType);
    // Abstract: compared (same geometry type) but never made.
    registerSerializedType<__ZLVGeometry>(T::Geometry, nullptr);
    registerSerializedType<__ZLVGeoPoint, __ZLVGeometry>(T::GeoPoint);
    registerSerializedType<__ZLVGeoPolygon, __ZLVGeometry>(T::GeoPolygon);
    registerSerializedType<__ZLVGeoMultiPolygon, __ZLVGeometry>(T::GeoMultiPolygon);
    registerSerializedType<__ZLVGeoCircle, __ZLVGeoPoint, __ZLVGeometry>(T::GeoCircle);
    // Compared as features but never made: obstacles share the code, so a stored pointer of this code
    // cannot tell which of the two it held.
    registerSerializedType<__ZLVFeature, __ZLVLocationAware>(T::Feature, nullptr);
    // Directions have no stored form; the code serves the generic factory and equality.
    registerSerializedType<__ZLVPathDirection>(T::PathDirection);
    registerSerializedType<__ZLVGeoLineString, __ZLVGeometry>(T::GeoLineString);
    registerSerializedType<__ZLVGeoMultiLineString, __ZLVGeometry>(T::GeoMultiLineString);
    registerSerializedType<__ZLVGeoMultiPoint, __ZLVGeometry>(T::GeoMultiPoint);
    registerSerializedType<__ZLVGeometryCollection, __ZLVGeometry>(T::GeometryCollection);
    registerSerializedType<__ZLVApiRequest>(__ZLVApiRequest::kSerializedType);
    registerSerializedType<__ZLVNetworkPackage>(__ZLVNetworkPackage::kSerializedType);
    registerSerializedType<__ZLVBeaconCodecInterface>(
        T::BeaconCodecInterface, nullptr,
        +[](const __ZLVBeaconCodecInterface&, const __ZLVBeaconCodecInterface&) { return true; });
    registerSerializedType<__ZLVBeaconCodec, __ZLVBeaconCodecInterface>(T::BeaconCodec);
    registerSerializedType<__ZLVBeaconCodecEncryption, __ZLVBeaconCodecOperation>(T::BeaconCodecEncryption);
    registerSerializedType<__ZLVBeaconCodecField>(T::BeaconCodecField);
    registerSerializedType<__ZLVBeaconCodecMappedField, __ZLVBeaconCodecField>(T::BeaconCodecMappedField);
    registerSerializedType<__ZLVBeaconCodecOperation>(T::BeaconCodecOperation, nullptr);
    registerSerializedType<__ZLVBeaconCodecScramble, __ZLVBeaconCodecOperation>(T::BeaconCodecScramble);
    registerSerializedType<__ZLVPoi, __ZLVFeature, __ZLVLocationAware>(T::Poi);
    registerSerializedType<__ZLVPoiContainer>(T::PoiContainer);
    registerSerializedType<__ZLVPoiGroup>(T::PoiGroup);
    registerSerializedType<__ZLVAnalyticsData>(__ZLVAnalyticsData::kSerializedType);
    registerSerializedType<__ZLVAnalyticsPathFindingData>(T::AnalyticsPathFindingData);
    registerSerializedType<__ZLVAnalyticsSearchData>(T::AnalyticsSearchData);
    registerSerializedType<__ZLVGeofence, __ZLVFeature, __ZLVLocationAware>(T::Geofence);
    registerSerializedType<__ZLVGeofenceEvent>(T::GeofenceEvent, nullptr);
    registerSerializedType<__ZLVPathNode, __ZLVLocationAware>(T::PathNode);
    // Paths have no stored form; the code serves the generic equality. A path is never made empty.
    registerSerializedType<__ZLVPath>(T::Path, nullptr);
    // Augmented-reality paths, likewise, have no stored form; their nodes have.
    registerSerializedType<__ZLVARPath>(T::ARPath, nullptr);
    registerSerializedType<__ZLVARPathNode, __ZLVPathNode, __ZLVLocationAware>(T::ARPathNode);
    registerSerializedType<__ZLVJsonBeaconCodec, __ZLVBeaconCodecInterface>(T::JsonBeaconCodec);
}
