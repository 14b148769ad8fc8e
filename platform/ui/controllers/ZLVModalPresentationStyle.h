#pragma once

// How a presented view controller covers its presenter (the platform's modal presentation styles).
// Only fullScreen and currentContext cover it: its view controller disappears while the presented one
// shows. `automatic` is taken as pageSheet, as the platform does on phones.
enum class ZLVModalPresentationStyle {
    fullScreen,
    pageSheet,
    formSheet,
    currentContext,
    custom,
    overFullScreen,
    overCurrentContext,
    popover,
    automatic,
};
