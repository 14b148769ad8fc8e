#pragma once

#include <memory>

class ZLVMapWidgetViewController;

// The common base of the map widget's events handlers: one handler per source of events (the map, the
// position manager, a button, a screen) listens to that source and changes the widget in answer, so the
// widget's view controller reacts to nothing itself.
//
// A handler NEVER KEEPS ITS WIDGET ALIVE: the widget owns its handlers and each refers back weakly. Every
// entry point of every handler begins by taking the widget (widget()) and does nothing when it is gone,
// so a handler that outlives its widget stays inert.
//
// Handlers live in shared pointers, so that they can join the weak listener sets of the library's
// managers and of the components. Main thread only: a handler whose source calls it on another thread
// moves to the main thread first.
class ZLVBaseEventsHandler : public std::enable_shared_from_this<ZLVBaseEventsHandler> {
public:
    // The only way to make a handler: with its widget, held weakly.
    explicit ZLVBaseEventsHandler(const std::weak_ptr<ZLVMapWidgetViewController>& mapWidget)
        : _mapWidget(mapWidget) {}
    virtual ~ZLVBaseEventsHandler() = default;
    ZLVBaseEventsHandler(const ZLVBaseEventsHandler&) = delete;
    ZLVBaseEventsHandler& operator=(const ZLVBaseEventsHandler&) = delete;

    // The widget, none once it is gone.
    std::shared_ptr<ZLVMapWidgetViewController> mapWidget() const { return _mapWidget.lock(); }
    void setMapWidget(const std::weak_ptr<ZLVMapWidgetViewController>& mapWidget) { _mapWidget = mapWidget; }

private:
    std::weak_ptr<ZLVMapWidgetViewController> _mapWidget;
};
