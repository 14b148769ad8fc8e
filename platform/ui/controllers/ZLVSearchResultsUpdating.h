#pragma once

class ZLVPlatformSearchController;

// What a search controller asks to update its results when the search text changes (the platform's
// search-results updating).
class ZLVSearchResultsUpdating {
public:
    virtual ~ZLVSearchResultsUpdating() = default;
    virtual void updateSearchResultsForSearchController(ZLVPlatformSearchController& searchController) = 0;
};
