#include "engine/model/__ZLVPolygonHelper.h"

double __ZLVPolygonHelper::getSignedArea(const std::vector<__ZLVPoint>& ring) {
    if (ring.size() < 3) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += (ring[j].getX() + ring[i].getX()) * (ring[j].getY() - ring[i].getY());
    }
    return -0.5 * sum;
}
