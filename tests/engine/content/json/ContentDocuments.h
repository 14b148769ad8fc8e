#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/LogCapture.h"

// The sample mall's generated content (resources/sample-site/content), read as the updater would.
inline std::string sampleSiteDocument(const std::string& relativePath) {
    std::ifstream in(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/" + relativePath,
                     std::ios::binary);
    EXPECT_TRUE(in.good()) << relativePath;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One GeoJSON feature with the identifier fid-<n> (a valid UUID), its type code, geometry and extra
// properties (members to append, each with a leading comma).
inline std::string contentFid(int n) {
    char fid[40];
    std::snprintf(fid, sizeof fid, "00000000-0000-4000-8000-%012d", n);
    return fid;
}

inline std::string contentFeature(int n, const std::string& typeCode, const std::string& geometry,
                                  const std::string& properties = "") {
    const std::string fid = contentFid(n);
    return R"({"type": "Feature", "geometry": )" + geometry + R"(, "properties": {"fid": ")" + fid +
           R"(", "typeCode": ")" + typeCode + "\"" + properties + "}}";
}

inline const char* const kContentSquare =
    R"({"type": "Polygon", "coordinates": [[[120.0, 30.0], [120.001, 30.0], [120.001, 30.001], [120.0, 30.001], [120.0, 30.0]]]})";
inline const char* const kContentPoint = R"({"type": "Point", "coordinates": [120.0005, 30.0005]})";

// The location members of a feature of site `site`, building 10, level 1.
inline std::string contentPlace(int site) {
    return R"(, "sid": )" + std::to_string(site) + R"(, "bid": 10, "lvl": 1)";
}

// Captured lines at warning level or above (none is expected from content the readers accept whole).
inline std::vector<std::string> warningsIn(const LogCapture& log) {
    std::vector<std::string> found;
    for (const auto& line : log.lines()) {
        if (line.find("WARNING]") != std::string::npos || line.find("ERROR]") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}
