#pragma once

#include <cstdint>

// Marks the current thread, for the scope's lifetime, as running a listener's handler of the announced
// change of one site's routing content (its graph or its obstacles).
//
// A content owner asks the data manager for a site update whenever the site's content is read. Read
// from inside the handler of that very site's change, which itself follows a completed update, the
// request would start the site's next update and, through its change event, the next read: a loop that
// only the data manager's cache age stops. So the graph and obstacle managers make no update request for
// a site whose change the calling thread is handling.
//
// The mark belongs to the thread alone: work that a handler hands to another thread is not marked.
// Scopes nest (a handler may run another handler directly).
class __ZLVContentChangeScope {
public:
    explicit __ZLVContentChangeScope(int32_t siteId);
    ~__ZLVContentChangeScope();
    __ZLVContentChangeScope(const __ZLVContentChangeScope&) = delete;
    __ZLVContentChangeScope& operator=(const __ZLVContentChangeScope&) = delete;

    // True while some scope of this thread marks `siteId`.
    static bool isHandling(int32_t siteId);
};
