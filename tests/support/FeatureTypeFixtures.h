#pragma once

#include <memory>
#include <vector>

class __ZLVFeatureType;

// The feature types of tests/fixtures/content/featureTypes.json, in document order: shop (poi),
// entrance (portal), ibeacon (beacon), kiosk, restricted (geofence), decoration (unknown class), one
// without a code (none) and a second "shop" (poi) that differs from the first.
std::vector<std::shared_ptr<__ZLVFeatureType>> fixtureFeatureTypes();
