#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "engine/model/__ZLVGeoCircle.h"

// The enclosing circle of a geometry, worked out on its first query. Geometries are shared between
// threads and queried concurrently, so the fill is guarded: readers see either no circle or the complete
// one. A result that fails `isValid` (nothing to enclose) is not kept and is worked out again next time.
// Copies carry the circle along.
class __ZLVEnclosingCircleCache {
public:
    __ZLVEnclosingCircleCache() = default;
    __ZLVEnclosingCircleCache(const __ZLVEnclosingCircleCache& other);
    __ZLVEnclosingCircleCache& operator=(const __ZLVEnclosingCircleCache& other);

    // The kept circle, else `compute()` (kept when valid). `compute` runs under the cache's lock.
    __ZLVGeoCircle get(const std::function<__ZLVGeoCircle()>& compute) const;
    // Drops the kept circle (after the geometry's members were replaced).
    void clear();

private:
    mutable std::mutex _mutex; // serialises filling; `_filled` lets readers skip it once the circle is kept
    mutable std::atomic<bool> _filled{false};
    mutable __ZLVGeoCircle _circle; // written once under `_mutex` before `_filled` is set
};
