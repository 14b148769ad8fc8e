#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class __ZLVBuilding;

// The root of a venue's content: a site with its identifiers, title and the buildings that stand on
// it. Held through shared pointers; it holds its buildings strongly, each building holds it weakly.
class __ZLVSite {
public:
    // `internalIdentifier` is the backend's numeric site identifier (-999999: unset).
    __ZLVSite(int32_t internalIdentifier, std::string externalIdentifier, std::string title);

    int32_t getInternalIdentifier() const { return _internalIdentifier; }

    // Appends the building; no check for duplicates and no link back to the site.
    void addBuilding(const std::shared_ptr<__ZLVBuilding>& building);
    // A copy of the buildings, in the order in which they were added.
    std::vector<std::shared_ptr<__ZLVBuilding>> getBuildings() const { return _buildings; }

private:
    int32_t _internalIdentifier;
    std::string _externalIdentifier;
    std::string _title;
    std::vector<std::shared_ptr<__ZLVBuilding>> _buildings;
};
