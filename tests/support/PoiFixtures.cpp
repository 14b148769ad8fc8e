/*
 * Makes point records by way of JSON text, either composed from the fields of a Poi or read from
 * the sample content file, and hands each parsed feature node to the same __ZLVPoi constructor.
 * Both paths check the parse with EXPECT_TRUE, which records a test failure and lets the function
 * carry on to its return. Identifiers come from one counter shared by the whole process.
 */
#include "support/PoiFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/JsonReader.h"
#include "engine/poi/__ZLVPoi.h"

namespace PoiFixtures {

std::shared_ptr<__ZLVPoi> make(const Poi& poi) {
    static std::atomic<unsigned> counter{1};
    char fid[40];
    // The counter fills the last twelve hex digits: the first call ends in 000000000001, the tenth
    // in 00000000000a.
    std::snprintf(fid, sizeof fid, "00000000-0000-4000-8000-%012x", counter++);
    char place[160];
    // GeoJSON puts longitude first. This piece closes the geometry and leaves "properties" open,
    // so the text below must end with two braces.
    std::snprintf(place, sizeof place, R"([%.9f, %.9f]}, "properties": {"sid": 12, "bid": %d, "lvl": %d, )",
                  poi.lon, poi.lat, poi.building, poi.level);
    const std::string text =
        std::string(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": )") + place +
        R"("fid": ")" + fid + R"(", "typeCode": ")" + poi.type + R"(", "name": ")" + poi.title + "\"" +
        (poi.properties.empty() ? "" : ", " + poi.properties) + "}}";
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVPoi>(document.root());
}

std::vector<std::shared_ptr<__ZLVPoi>> sampleMallPois() {
    const std::string path = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/1/pois.json";
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    const JsonDocument document(text.str());
    EXPECT_TRUE(document.ok()) << path;
    std::vector<std::shared_ptr<__ZLVPoi>> pois;
    for (const JsonEntry* member = document.root().toNode(); member; member = member->next) {
        if (std::string(member->key) == "features") {
            for (const JsonEntry* feature = member->value.toNode(); feature; feature = feature->next) {
                pois.push_back(std::make_shared<__ZLVPoi>(feature->value));
            }
        }
    }
    return pois;
}

} // namespace PoiFixtures
