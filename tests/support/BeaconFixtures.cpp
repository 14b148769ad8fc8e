/*
 * Builds beacon test data the way real content arrives: a spec is printed as GeoJSON text, parsed,
 * and handed to the beacon's JSON constructor, while a separate helper opens an enciphered
 * storage. Both throw on failure.
 */
#include "support/BeaconFixtures.h"

#include <cstdio>
#include <stdexcept>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/model/__ZLVMappedBeacon.h"

// No test framework here: the walk benchmarks link these too. A broken fixture throws, which fails the
// test that made it.
namespace beacon_fixtures {

std::shared_ptr<__ZLVMappedBeacon> mappedBeacon(const MappedBeaconSpec& spec) {
    char text[768];
    // The feature id packs major and minor into eight hex digits, so 1 and 1 give 00010001 and
    // distinct pairs differ. isEnabled goes in unquoted, which lets a spec supply a value of
    // another JSON type.
    std::snprintf(text, sizeof text,
                  R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [%.9f, %.9f]},
                      "properties": {"fid": "%08x-0000-4000-8000-000000000000", "typeCode": "beacon",
                      "sid": %d, "bid": %d, "lvl": %d, "uuid": "%s", "major": %u, "minor": %u%s%s}})",
                  spec.longitude, spec.latitude, spec.major * 65536u + spec.minor, spec.site, spec.building,
                  spec.level, spec.uuid.toString().c_str(), spec.major, spec.minor,
                  spec.isEnabled.empty() ? "" : ", \"isEnabled\": ", spec.isEnabled.c_str());
    const JsonDocument document(text);
    // Text cut off at the buffer's end also lands here, since its closing braces are missing.
    if (!document.ok()) {
        throw std::runtime_error(std::string("mapped beacon fixture is not JSON: ") + text);
    }
    return std::make_shared<__ZLVMappedBeacon>(document.root());
}

std::shared_ptr<__ZLVDataStorage> openStorage(const std::string& path) {
    static const std::string kBeaconStorageKey("beacon-fixtures-storage-key-32b!", 32);
    auto storage = std::make_shared<__ZLVDataStorage>();
    storage->init(path, kBeaconStorageKey);
    if (!storage->isInitialized()) {
        throw std::runtime_error("beacon fixture storage did not open: " + path);
    }
    return storage;
}

} // namespace beacon_fixtures
