/*
 * Fills a geometry's circle once under a mutex and afterwards serves it without locking, with
 * `_filled` announcing that `_circle` is complete.
 */
#include "engine/model/__ZLVEnclosingCircleCache.h"

__ZLVEnclosingCircleCache::__ZLVEnclosingCircleCache(const __ZLVEnclosingCircleCache& other) {
    std::lock_guard lock(other._mutex);
    _circle = other._circle;
    _filled.store(other._filled.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

__ZLVEnclosingCircleCache& __ZLVEnclosingCircleCache::operator=(const __ZLVEnclosingCircleCache& other) {
    if (this != &other) {
        // Both mutexes are taken together, so a = b and b = a on two threads cannot deadlock.
        std::scoped_lock lock(_mutex, other._mutex);
        _circle = other._circle;
        _filled.store(other._filled.load(std::memory_order_relaxed), std::memory_order_release);
    }
    return *this;
}

__ZLVGeoCircle __ZLVEnclosingCircleCache::get(const std::function<__ZLVGeoCircle()>& compute) const {
    if (_filled.load(std::memory_order_acquire)) {
        return _circle;
    }
    std::lock_guard lock(_mutex);
    // Another thread may have filled the circle while this one waited for the lock.
    if (_filled.load(std::memory_order_relaxed)) {
        return _circle;
    }
    // `compute` must not query this same cache, as the mutex is not recursive; if it throws,
    // nothing is kept.
    __ZLVGeoCircle circle = compute();
    if (circle.isValid()) {
        _circle = circle;
        _filled.store(true, std::memory_order_release);
    }
    return circle;
}

void __ZLVEnclosingCircleCache::clear() {
    std::lock_guard lock(_mutex);
    _filled.store(false, std::memory_order_relaxed);
    _circle = __ZLVGeoCircle();
}
