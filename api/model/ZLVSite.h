#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class __ZLVSite;

// The application's immutable view of one site: it holds the engine's site record and answers from it
// on every call. Two views are equal when they show the site of the same internal identifier, whatever
// records they hold; the hash follows that equality.
class ZLVSite {
public:
    // A view of `site`; empty for an empty record.
    static std::shared_ptr<ZLVSite> initWithSite(const std::shared_ptr<__ZLVSite>& site);

    // The engine record, for handing the site back to the engine (never empty).
    std::shared_ptr<__ZLVSite> cppSite() const { return _site; }
    int32_t internalIdentifier() const;
    std::string title() const;

    // The same object, or a view of a site with the same internal identifier.
    bool isEqual(const ZLVSite& other) const;
    size_t hash() const;
    // "Title: <title> | Identifer: <internal identifier>".
    std::string description() const;

private:
    explicit ZLVSite(std::shared_ptr<__ZLVSite> site);

    const std::shared_ptr<__ZLVSite> _site;
};
