#pragma once

#include "platform/ui/controllers/ZLVViewController.h"

#include <memory>

class ZLVSite;

// The common base of the search screens: the site searched in. Setting it stores it and refreshes the
// results (refreshResults). Main thread only.
class ZLVBaseSearchViewController : public ZLVViewController {
public:
    const std::shared_ptr<ZLVSite>& site() const { return _site; }
    virtual void setSite(std::shared_ptr<ZLVSite> site);

    // How many times the results were refreshed.
    size_t resultRefreshes() const { return _resultRefreshes; }

protected:
    // The results come with the search itself; this version only counts the refreshes.
    virtual void refreshResults() { ++_resultRefreshes; }

private:
    std::shared_ptr<ZLVSite> _site;
    size_t _resultRefreshes = 0;
};
