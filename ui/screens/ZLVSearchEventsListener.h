#pragma once

#include "ui/screens/ZLVSearchResultRowViewEvent.h"

#include <memory>
#include <optional>
#include <string>

class ZLVBaseSearchViewController;
class ZLVPoi;

// Hears a search screen, on the main thread; every event names the screen first. A listener implements
// the events it wants: both operations have an empty default body. The screen holds its listeners
// weakly.
class ZLVSearchEventsListener {
public:
    virtual ~ZLVSearchEventsListener() = default;

    // The search text was assigned (also to the same text again); none when it was cleared.
    virtual void searchInputDidChange(ZLVBaseSearchViewController& search,
                                      const std::optional<std::string>& text) {
        (void)search;
        (void)text;
    }
    // The user acted on the row of `poi`.
    virtual void searchOnEvent(ZLVBaseSearchViewController& search, ZLVSearchResultRowViewEvent event,
                               const std::shared_ptr<ZLVPoi>& poi) {
        (void)search;
        (void)event;
        (void)poi;
    }
};
