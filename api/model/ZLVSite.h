#pragma once

#include <cstdint>
#include <memory>

class __ZLVSite;

// The application's immutable view of one site: it holds the engine's site record and answers from it.
class ZLVSite {
public:
    // A view of `site`; empty for an empty record.
    static std::shared_ptr<ZLVSite> initWithSite(const std::shared_ptr<__ZLVSite>& site);

    // The engine record, for handing the site back to the engine (never empty).
    std::shared_ptr<__ZLVSite> cppSite() const { return _site; }
    int32_t internalIdentifier() const;

private:
    explicit ZLVSite(std::shared_ptr<__ZLVSite> site);

    const std::shared_ptr<__ZLVSite> _site;
};
