#pragma once

// Which reports a log of the AR debug overlay (ZLVARDebugLogView) shows.
enum class ZLVARDebugLogViewType { path, portalChange, portalMarker, destinationMarker };
