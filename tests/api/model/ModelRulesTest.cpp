// Rules every public model class keeps, one row per class: equal by value, not by the record it holds;
// equal objects hash alike; a changed compared value makes them unequal; no way to change an object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVFeature.h"
#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoLineString.h"
#include "api/model/ZLVGeoMultiLineString.h"
#include "api/model/ZLVGeoMultiPoint.h"
#include "api/model/ZLVGeoMultiPolygon.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVGeometryCollection.h"
#include "api/model/ZLVGraphNode.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathDirection.h"
#include "api/model/ZLVPathNode.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPortalNode.h"
#include "api/model/ZLVSite.h"
#include "api/model/ZLVUserSession.h"
#include "engine/core/JsonReader.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathNode.h"
#include "support/PoiFixtures.h"

namespace {

// Two objects over copies of one value, a third differing in one compared value, and the text form
// expected of the first (empty when the class has none of its own).
template <typename Model> struct Trio {
    std::shared_ptr<Model> first;
    std::shared_ptr<Model> copy;
    std::shared_ptr<Model> other;
    std::string description;
};

template <typename Model> void keepsTheModelRules(const Trio<Model>& trio) {
    ASSERT_TRUE(trio.first && trio.copy && trio.other);
    EXPECT_TRUE(trio.first->isEqual(*trio.first));
    EXPECT_TRUE(trio.first->isEqual(*trio.copy));
    EXPECT_TRUE(trio.copy->isEqual(*trio.first));
    EXPECT_EQ(trio.first->hash(), trio.copy->hash());
    EXPECT_EQ(std::hash<Model>()(*trio.first), std::hash<Model>()(*trio.copy));
    EXPECT_TRUE(*trio.first == *trio.copy);
    EXPECT_FALSE(trio.first->isEqual(*trio.other));
    EXPECT_FALSE(trio.other->isEqual(*trio.first));
    if constexpr (requires { trio.first->description(); }) {
        EXPECT_EQ(trio.first->description(), trio.description);
    }
    // Immutable: nothing can be assigned over an object.
    EXPECT_FALSE(std::is_copy_assignable_v<Model>);
    EXPECT_FALSE(std::is_move_assignable_v<Model>);
}

Trio<ZLVSite> sites() {
    const auto record = [](int32_t id, const std::string& title) {
        return std::make_shared<__ZLVSite>(id, "external-" + std::to_string(id), title);
    };
    // The copy holds another record with the same identifier (and another title): still equal.
    return {ZLVSite::initWithSite(record(7, "Mall")), ZLVSite::initWithSite(record(7, "Mall, renamed")),
            ZLVSite::initWithSite(record(8, "Mall")), "Title: Mall | Identifer: 7"};
}

// Records that the buildings and levels below refer to weakly: kept for the whole program.
std::shared_ptr<__ZLVBuilding> ruleBuilding(int32_t siteId, int32_t buildingId) {
    static std::vector<std::shared_ptr<__ZLVSite>> keptSites;
    keptSites.push_back(std::make_shared<__ZLVSite>(siteId, "", "Mall"));
    auto building = std::make_shared<__ZLVBuilding>(buildingId, "", "Tower", keptSites.back());
    keptSites.back()->addBuilding(building);
    return building;
}

Trio<ZLVBuilding> buildings() {
    // The copy holds other records (another title, another site record) of the same identifiers.
    return {ZLVBuilding::initWithBuilding(ruleBuilding(7, 12)),
            ZLVBuilding::initWithBuilding(ruleBuilding(7, 12)),
            ZLVBuilding::initWithBuilding(ruleBuilding(8, 12)), "Building Title: Tower | Identifer: 12"};
}

Trio<ZLVLevel> levels() {
    const auto level = [](int32_t index, const std::string& shortTitle) {
        const auto building = ruleBuilding(7, 12);
        auto record = std::make_shared<__ZLVLevel>(index, shortTitle, "Floor", building, "");
        building->addLevel(record);
        return ZLVLevel::initWithLevel(record);
    };
    auto first = level(1, "F1");
    const std::string address = first->description(); // the platform's default text form
    return {first, level(1, "1"), level(2, "F1"), address};
}

Trio<ZLVBoundingBox> boxes() {
    // Compared by identity: the copy is the object itself.
    const auto box = ZLVBoundingBox::initWithNorthEast({41.5, 2.2}, {41.4, 2.1});
    return {box, box, ZLVBoundingBox::initWithNorthEast({41.5, 2.2}, {41.4, 2.1}),
            "Bounding Box | NE (41.500000, 2.200000) | SW (41.400000, 2.100000)"};
}

// Three views made from GeoJSON texts: the first two over separate records of one text.
template <class Model>
Trio<Model> fromTexts(const std::string& text, const std::string& other, const std::string& description) {
    return {Model::geometryWithGeoJson(text), Model::geometryWithGeoJson(text),
            Model::geometryWithGeoJson(other), description};
}

// The text form of a geometry without one of its own, for shapes whose enclosing circle is a point.
std::string geometryAt(int type, const char* latitude, const char* longitude) {
    return "ZLVGeometry type<" + std::to_string(type) + "> enclosingCircle<center<(" + latitude + ", " +
           longitude + ")> radius<0.000000>>";
}

Trio<ZLVGeometry> geometries() {
    const auto plain = [](const char* text) {
        return ZLVGeometry::initWithGeometry(ZLVGeometry::geometryWithGeoJson(text)->cpp());
    };
    return {plain(R"({"type": "Point", "coordinates": [100.0, 0.5]})"),
            plain(R"({"type": "Point", "coordinates": [100.0, 0.5]})"),
            plain(R"({"type": "Point", "coordinates": [100.0, 0.25]})"),
            geometryAt(0, "0.500000", "100.000000")};
}

Trio<ZLVGeoPolygon> polygons() {
    const char* square =
        R"({"type": "Polygon", "coordinates": [[[2.1, 41.4], [2.2, 41.4], [2.2, 41.5], [2.1, 41.5], [2.1, 41.4]]]})";
    const auto trio = fromTexts<ZLVGeoPolygon>(
        square,
        R"({"type": "Polygon", "coordinates": [[[2.1, 41.4], [2.2, 41.4], [2.2, 41.6], [2.1, 41.4]]]})", "");
    const auto circle = trio.first->enclosingCircle();
    return {trio.first, trio.copy, trio.other,
            "ZLVGeometry type<1> enclosingCircle<center<(" + std::to_string(circle->coordinate().latitude) +
                ", " + std::to_string(circle->coordinate().longitude) + ")> radius<" +
                std::to_string(circle->radius()) + ">>"};
}

Trio<ZLVGeoMultiPolygon> multiPolygons() {
    const char* one =
        R"({"type": "MultiPolygon", "coordinates": [[[[2.1, 41.4], [2.2, 41.4], [2.2, 41.5], [2.1, 41.4]]]]})";
    const auto trio = fromTexts<ZLVGeoMultiPolygon>(
        one,
        R"({"type": "MultiPolygon", "coordinates": [[[[2.1, 41.4], [2.3, 41.4], [2.2, 41.5], [2.1, 41.4]]]]})",
        "");
    const auto circle = trio.first->enclosingCircle();
    return {trio.first, trio.copy, trio.other,
            "ZLVGeometry type<2> enclosingCircle<center<(" + std::to_string(circle->coordinate().latitude) +
                ", " + std::to_string(circle->coordinate().longitude) + ")> radius<" +
                std::to_string(circle->radius()) + ">>"};
}

Trio<ZLVLocation> locations() {
    const auto at = [](double latitude, int32_t level) {
        return ZLVLocation::initWithLocation(
            std::make_shared<__ZLVLocation>(__ZLVGeoPoint(latitude, 2.1), level, 3, 12));
    };
    return {at(41.4, 1), at(41.4, 1), at(41.4, 2), "<lat 41.40 lon 2.10> on level 1"};
}

Trio<ZLVCalculatedLocation> calculatedLocations() {
    const auto at = [](int32_t level, double accuracy) {
        return ZLVCalculatedLocation::initWithCalculatedLocation(std::make_shared<__ZLVCalculatedLocation>(
            __ZLVLocation(__ZLVGeoPoint(41.4, 2.1), level, 3, 12), __ZLVCalculatedLocationType::Indoor,
            __ZLVCalculatedLocationState::Active, __ZLVCalculatedLocation::Accuracy(accuracy),
            __ZLVCalculatedLocation::Heading(0.5), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
            __ZLVHeadingAccuracyClass::High));
    };
    // The copy differs in accuracy only, which equality does not look at.
    return {at(1, 3.0), at(1, 9.0), at(2, 3.0), "<lat 41.40 lon 2.10> on level 1"};
}

Trio<ZLVFeature> features() {
    const auto feature = [](const char* typeCode, double longitude) {
        const std::string fid = "0e2e9ce9-32df-574d-963f-3cfbe79b08ea";
        return ZLVFeature::initWithFeature(std::make_shared<__ZLVFeature>(
            __ZLVUuid::fromString(fid), typeCode, std::make_shared<__ZLVGeoPoint>(41.4, longitude),
            __ZLVLocation(__ZLVGeoPoint(41.4, 2.1), 1, 3, 12), "eid-1", __ZLVFeature::PropertyMap()));
    };
    return {feature("shop", 2.1), feature("shop", 2.1), feature("shop", 2.2),
            "ZLVFeature id<0e2e9ce9-32df-574d-963f-3cfbe79b08ea> typeCode<shop>"};
}

// The copy is another record of the same point of interest; the other has the same identifier and
// another title, so another description.
Trio<ZLVPoi> pois() {
    const auto record = PoiFixtures::make({"Kiosk", "shop"});
    auto copy = std::make_shared<__ZLVPoi>(*record);
    auto renamed = std::make_shared<__ZLVPoi>(*record);
    renamed->setProperty("name", __ZLVValue(std::string("Stand")));
    const auto first = ZLVPoi::initWithPoi(record);
    return {first, ZLVPoi::initWithPoi(copy), ZLVPoi::initWithPoi(renamed),
            "(Poi) 'Kiosk' at ZLVFeature id<" + first->identifier() + "> typeCode<shop>"};
}

Trio<ZLVMappedBeacon> mappedBeacons() {
    const auto beacon = [](int minor) {
        const std::string text =
            R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [2.1, 41.4]},
            "properties": {"fid": "0e2e9ce9-32df-574d-963f-3cfbe79b08ea", "typeCode": "beacon", "sid": 3,
            "bid": 12, "lvl": 1, "uuid": "f7826da6-4fa2-4e98-8024-bc5b71e0893e", "major": 4, "minor": )" +
            std::to_string(minor) + "}}";
        const JsonDocument document(text);
        return ZLVMappedBeacon::initWithCpp(std::make_shared<__ZLVMappedBeacon>(document.root()));
    };
    return {beacon(5), beacon(5), beacon(6),
            "uuid: f7826da6-4fa2-4e98-8024-bc5b71e0893e, major: 4, minor 5, site: 3, building: 12, level: 1"};
}

// Copies of one portal node of a route; the other takes a second longer to cross.
Trio<ZLVPathNode> pathNodes() {
    const auto node = [](double travelTime) {
        return ZLVPathNode::initWithPathNode(std::make_shared<__ZLVPathNode>(
            __ZLVLocation(__ZLVGeoPoint(41.4, 2.1), 1, 3, 12), "lift-node",
            __ZLVUuid::fromString("0e2e9ce9-32df-574d-963f-3cfbe79b08ea"), travelTime));
    };
    return {node(30.0), node(30.0), node(31.0), ""};
}

// Two records of one graph node of the content (the copy another record with equal values); the other
// is one level up. The text form is the feature's.
template <class Model> Trio<Model> graphNodes() {
    const auto node = [](int level) {
        const std::string text =
            R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [2.1, 41.4]},
            "properties": {"fid": "0e2e9ce9-32df-574d-963f-3cfbe79b08ea", "typeCode": "lift-node", "sid": 3,
            "bid": 12, "portalGroupId": "f7826da6-4fa2-4e98-8024-bc5b71e0893e", "travelTime": 30, "lvl": )" +
            std::to_string(level) + "}}";
        const JsonDocument document(text);
        return Model::initWithGraphNode(std::make_shared<__ZLVGraphNode>(document.root()));
    };
    return {node(1), node(1), node(2),
            "ZLVFeature id<0e2e9ce9-32df-574d-963f-3cfbe79b08ea> typeCode<lift-node>"};
}

// Compared by identity: the copy is the object itself.
Trio<ZLVPath> paths() {
    const auto path = ZLVPath::initWithPath(std::make_shared<__ZLVPath>(nullptr));
    return {path, path, ZLVPath::initWithPath(std::make_shared<__ZLVPath>(nullptr)), ""};
}

Trio<ZLVPathDirection> pathDirections() {
    const auto direction = [] {
        return ZLVPathDirection::initWithLocation(
            ZLVLocation::initWithLocation(
                std::make_shared<__ZLVLocation>(__ZLVGeoPoint(41.4, 2.1), 1, 3, 12)),
            ZLVNodeTypeDefault, ZLVPathDirectionTypeTurnRight, "Turn Right", 0.5f, 12.0f, 10.0f);
    };
    const auto first = direction();
    return {first, first, direction(), "Direction at <41.40, 2.10> (with message: Turn Right)"};
}

Trio<ZLVUserSession> sessions() {
    return {std::make_shared<ZLVUserSession>("token-1", "device-1", "device-1", "de_CH"),
            std::make_shared<ZLVUserSession>("token-1", "device-1", "device-1", "DE_ch"),
            std::make_shared<ZLVUserSession>("token-1", "device-2", "device-2", "de_CH"),
            "<User session> Auth token '<hidden>' Device identifier 'device-1' Device short identifier "
            "'device-1' "
            "Preferred language 'de_CH'"};
}

TEST(ModelRulesTest, EveryModelClassComparesByValueHashesAlikeAndCannotChange) {
    struct Case {
        const char* model;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"ZLVSite", [] { keepsTheModelRules(sites()); }},
        {"ZLVBuilding", [] { keepsTheModelRules(buildings()); }},
        {"ZLVLevel", [] { keepsTheModelRules(levels()); }},
        {"ZLVBoundingBox", [] { keepsTheModelRules(boxes()); }},
        {"ZLVGeometry", [] { keepsTheModelRules(geometries()); }},
        {"ZLVGeoPoint",
         [] {
             keepsTheModelRules(fromTexts<ZLVGeoPoint>(R"({"type": "Point", "coordinates": [-0.1, 51.5]})",
                                                       R"({"type": "Point", "coordinates": [-0.1, 51.25]})",
                                                       "ZLVGeoPoint center<51.500000, -0.100000>"));
         }},
        {"ZLVGeoCircle",
         [] {
             keepsTheModelRules(
                 fromTexts<ZLVGeoCircle>(R"({"type": "Point", "coordinates": [-0.1, 51.5], "radius": 5})",
                                         R"({"type": "Point", "coordinates": [-0.1, 51.5], "radius": 6})",
                                         "ZLVGeoCircle center<51.500000, -0.100000> radius<5.000000>"));
         }},
        {"ZLVGeoLineString",
         [] {
             keepsTheModelRules(fromTexts<ZLVGeoLineString>(
                 R"({"type": "LineString", "coordinates": [[100.0, 0.5], [100.0, 0.5]]})",
                 R"({"type": "LineString", "coordinates": [[100.0, 0.5], [100.0, 0.5], [100.0, 0.5]]})",
                 geometryAt(4, "0.500000", "100.000000")));
         }},
        {"ZLVGeoPolygon", [] { keepsTheModelRules(polygons()); }},
        {"ZLVGeoMultiPoint",
         [] {
             keepsTheModelRules(fromTexts<ZLVGeoMultiPoint>(
                 R"({"type": "MultiPoint", "coordinates": [[100.0, 0.5]]})",
                 R"({"type": "MultiPoint", "coordinates": [[100.0, 0.5], [100.0, 0.5]]})",
                 geometryAt(5, "0.500000", "100.000000")));
         }},
        {"ZLVGeoMultiLineString",
         [] {
             keepsTheModelRules(fromTexts<ZLVGeoMultiLineString>(
                 R"({"type": "MultiLineString", "coordinates": [[[100.0, 0.5], [100.0, 0.5]]]})",
                 R"({"type": "MultiLineString", "coordinates": [[[100.0, 0.5]], [[100.0, 0.5]]]})",
                 geometryAt(6, "0.500000", "100.000000")));
         }},
        {"ZLVGeoMultiPolygon", [] { keepsTheModelRules(multiPolygons()); }},
        {"ZLVGeometryCollection",
         [] {
             keepsTheModelRules(fromTexts<ZLVGeometryCollection>(
                 R"({"type": "GeometryCollection", "geometries": [{"type": "Point", "coordinates": [100.0, 0.5]}]})",
                 R"({"type": "GeometryCollection", "geometries": [{"type": "MultiPoint", "coordinates": [[100.0, 0.5]]}]})",
                 geometryAt(7, "0.500000", "100.000000")));
         }},
        {"ZLVLocation", [] { keepsTheModelRules(locations()); }},
        {"ZLVCalculatedLocation", [] { keepsTheModelRules(calculatedLocations()); }},
        {"ZLVFeature", [] { keepsTheModelRules(features()); }},
        {"ZLVPoi", [] { keepsTheModelRules(pois()); }},
        {"ZLVMappedBeacon", [] { keepsTheModelRules(mappedBeacons()); }},
        {"ZLVUserSession", [] { keepsTheModelRules(sessions()); }},
        {"ZLVPathNode", [] { keepsTheModelRules(pathNodes()); }},
        {"ZLVGraphNode", [] { keepsTheModelRules(graphNodes<ZLVGraphNode>()); }},
        {"ZLVPortalNode", [] { keepsTheModelRules(graphNodes<ZLVPortalNode>()); }},
        {"ZLVPath", [] { keepsTheModelRules(paths()); }},
        {"ZLVPathDirection", [] { keepsTheModelRules(pathDirections()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        c.check();
    }
    // A record initialiser given no record gives no object.
    EXPECT_EQ(ZLVSite::initWithSite(nullptr), nullptr);
    EXPECT_EQ(ZLVBuilding::initWithBuilding(nullptr), nullptr);
    EXPECT_EQ(ZLVLevel::initWithLevel(nullptr), nullptr);
    EXPECT_EQ(ZLVGeoPoint::initWithGeoPoint(nullptr), nullptr);
    EXPECT_EQ(ZLVGeoCircle::initWithGeoCircle(nullptr), nullptr);
    EXPECT_EQ(ZLVGeoLineString::initWithGeoLineString(nullptr), nullptr);
    EXPECT_EQ(ZLVGeoPolygon::initWithGeoPolygon(nullptr), nullptr);
    EXPECT_EQ(ZLVGeoMultiPoint::initWithGeoMultiPoint(nullptr), nullptr);
    EXPECT_EQ(ZLVGeoMultiLineString::initWithGeoMultiLineString(nullptr), nullptr);
    EXPECT_EQ(ZLVGeoMultiPolygon::initWithGeoMultiPolygon(nullptr), nullptr);
    EXPECT_EQ(ZLVGeometryCollection::initWithGeometryCollection(nullptr), nullptr);
    EXPECT_EQ(ZLVLocationAware::initWithLocationAware(nullptr), nullptr);
    EXPECT_EQ(ZLVLocation::initWithLocation(nullptr), nullptr);
    EXPECT_EQ(ZLVCalculatedLocation::initWithCalculatedLocation(nullptr), nullptr);
    EXPECT_EQ(ZLVFeature::initWithFeature(nullptr), nullptr);
    EXPECT_EQ(ZLVPoi::initWithPoi(nullptr), nullptr);
    EXPECT_EQ(ZLVMappedBeacon::initWithCpp(nullptr), nullptr);
    EXPECT_EQ(ZLVPathNode::initWithPathNode(nullptr), nullptr);
    EXPECT_EQ(ZLVGraphNode::initWithGraphNode(nullptr), nullptr);
    EXPECT_EQ(ZLVPath::initWithPath(nullptr), nullptr);
    // The plain geometry keeps whatever it is given, an empty record included.
    EXPECT_NE(ZLVGeometry::initWithGeometry(nullptr), nullptr);
}

TEST(ModelRulesTest, AViewKeepsShowingTheRecordItWasMadeOver) {
    auto record = std::make_shared<__ZLVSite>(7, "seven", "Mall");
    const auto site = ZLVSite::initWithSite(record);
    record = std::make_shared<__ZLVSite>(7, "seven", "Replaced");
    EXPECT_EQ(site->title(), "Mall");
    EXPECT_EQ(site->cppSite()->getTitle(), "Mall");
}

} // namespace
