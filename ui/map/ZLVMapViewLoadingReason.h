#pragma once

// What the map view's loading time-out waits for: the map drawn completely (30 s), or the style
// addresses configured (15 s).
enum class ZLVMapViewLoadingReason { tiles = 0, urls = 1 };
