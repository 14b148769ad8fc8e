#pragma once

#include "platform/ui/graphics/ZLVColor.h"

// How a geometry's surface looks: one diffuse colour (opaque white unless set).
struct ZLVSceneMaterial {
    ZLVColor diffuse = ZLVColor::white();

    friend bool operator==(const ZLVSceneMaterial&, const ZLVSceneMaterial&) = default;
};
