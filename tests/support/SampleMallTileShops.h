#pragma once

// The shops that the sample mall's tile set draws as symbols, read from its tiles file: the points a
// test can tap to hit a shop's symbol.

#include <cstdint>
#include <string>
#include <vector>

struct SampleMallTileShop {
    std::string fid;
    std::string name;
    double latitude;
    double longitude;
};

// The shops of building `building` on level `level`, in file order.
std::vector<SampleMallTileShop> sampleMallTileShops(int32_t level, int32_t building);
