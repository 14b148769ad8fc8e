/*
 * Returns the first material, adding a default one if the list was emptied.
 */
#include "platform/ui/scene/ZLVSceneGeometry.h"

ZLVSceneMaterial& ZLVSceneGeometry::firstMaterial() {
    if (_materials.empty()) {
        _materials.emplace_back();
    }
    return _materials.front();
}
