#include "engine/routing/__ZLVContentChangeScope.h"

#include <algorithm>
#include <vector>

namespace {

// The sites marked by the live scopes of this thread, innermost last.
thread_local std::vector<int32_t> contentChangeScopeSites;

} // namespace

__ZLVContentChangeScope::__ZLVContentChangeScope(int32_t siteId) {
    contentChangeScopeSites.push_back(siteId);
}

__ZLVContentChangeScope::~__ZLVContentChangeScope() {
    contentChangeScopeSites.pop_back();
}

bool __ZLVContentChangeScope::isHandling(int32_t siteId) {
    return std::find(contentChangeScopeSites.begin(), contentChangeScopeSites.end(), siteId) !=
           contentChangeScopeSites.end();
}
