#pragma once

#include <functional>
#include <memory>

#include "engine/model/__ZLVLocationAware.h"

// Whether the first object comes before the second: the order in which groups, containers and the
// searcher hand out points of interest. MUST BE A STRICT WEAK ORDER (it drives std::sort). The default
// is the building order of __ZLVPoiUtils::compareByBuilding; the POI manager supplies the approximate
// distance from the user.
using __ZLVLocationComparison = std::function<bool(const std::shared_ptr<__ZLVLocationAware>& first,
                                                   const std::shared_ptr<__ZLVLocationAware>& second)>;
