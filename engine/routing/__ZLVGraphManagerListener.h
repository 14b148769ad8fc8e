#pragma once

#include <memory>

class __ZLVSite;

// Listener of the graph manager.
class __ZLVGraphManagerListener {
public:
    virtual ~__ZLVGraphManagerListener() = default;

    // The graph content of `site` (never empty) was updated; the manager's cached graph of the site has
    // been replaced, or dropped when it loads lazily or the update left no valid graph. A listener that
    // keeps the site's graph asks for it again.
    virtual void onGraphManagerChangedGraphForSite(std::shared_ptr<__ZLVSite> site) = 0;
};
