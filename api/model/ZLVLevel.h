#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "api/model/ZLVModelHash.h"

class __ZLVLevel;
class ZLVBuilding;

// The application's immutable view of one level of a building, read from the engine record on every
// call. Two views are equal when their buildings are equal and they have the same index and long title
// (the short title plays no part); a level whose building is gone is equal only to itself. The hash
// follows that equality. The record's description text and outline are not shown.
class ZLVLevel {
public:
    // A view of `level`; empty for an empty record.
    static std::shared_ptr<ZLVLevel> initWithLevel(const std::shared_ptr<__ZLVLevel>& level);

    // The engine record, for handing the level back to the engine (never empty).
    std::shared_ptr<__ZLVLevel> cppLevel() const { return _level; }
    int32_t index() const;
    // The long title.
    std::string title() const;
    std::string shortTitle() const;
    // The building the engine still holds; empty once it has dropped it.
    std::shared_ptr<ZLVBuilding> building() const;

    bool isEqual(const ZLVLevel& other) const;
    size_t hash() const;
    // "<ZLVLevel: address>", as the platform prints an object without a text form of its own.
    std::string description() const;

private:
    explicit ZLVLevel(std::shared_ptr<__ZLVLevel> level);

    const std::shared_ptr<__ZLVLevel> _level;
};

inline bool operator==(const ZLVLevel& first, const ZLVLevel& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVLevel);
