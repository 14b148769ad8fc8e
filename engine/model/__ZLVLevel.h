#pragma once

#include <cstdint>
#include <memory>
#include <string>

class __ZLVBuilding;

// One floor of a building; the building is held weakly (the building owns its levels).
class __ZLVLevel {
public:
    __ZLVLevel(int32_t index, const std::string& shortTitle, const std::string& longTitle,
               const std::shared_ptr<__ZLVBuilding>& building, const std::string& description)
        : _index(index), _shortTitle(shortTitle), _longTitle(longTitle), _description(description), _building(building) {}

    // The level's index within its building; -999999 when unset.
    int32_t getIndex() const { return _index; }

private:
    int32_t _index;
    std::string _shortTitle;
    std::string _longTitle;
    std::string _description;
    std::weak_ptr<__ZLVBuilding> _building;
};
