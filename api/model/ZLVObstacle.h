#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "api/model/ZLVFeature.h"

class __ZLVObstacle;

// The kinds of wall an obstacle is.
enum class ZLVObstacleType : int32_t {
    Unknown = 0,
    Wall = 1,
    TransparentWall = 2,
};

// The application's immutable view of one obstacle: a wall's polygon on a level, a feature with its
// level, building, site and wall type. It holds its own copy of the engine record (the facade copies
// the manager's), so a content reload never changes it.
//
// The wall type is read from the record's type code once, when the model is made (a type code that
// names no wall type logs its warning then, not at every read).
//
// Two obstacles are equal when identifier, level index, site and building are; nothing else equals an
// obstacle. The hash follows that equality.
class ZLVObstacle : public ZLVFeature {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVObstacle> initWithObstacle(const std::shared_ptr<__ZLVObstacle>& obstacle);

    // The engine record (never empty).
    std::shared_ptr<__ZLVObstacle> cppObstacle() const { return _obstacle; }

    // From the record's location; ZLV::kUnset when unset.
    int32_t levelIndex() const;
    int32_t siteId() const;
    int32_t buildingId() const;
    // The wall type of the record's type code (typeFromString).
    int32_t type() const { return _type; }

    // The wall type a text names, compared after removing "-", "_", blanks and "/" and lower-casing:
    // "wall", "solidwall" and "permanentwall" are walls, "transparentwall" a transparent wall. Anything
    // else is unknown (0), with the warning "Obstacle type (<text>) not recognised"; no text or the empty
    // one with the warning "Obstacle type not specified".
    static int32_t typeFromString(const std::optional<std::string_view>& text);
    // "wall" (1), "transparentWall" (2), "unknown" for every other number.
    static std::string stringFromType(int32_t type);

    bool isEqual(const ZLVLocationAware& other) const override;
    size_t hash() const override;
    // "Obstacle (id <identifier>) on level <level index> (b<building>)".
    std::string description() const override;

private:
    explicit ZLVObstacle(const std::shared_ptr<__ZLVObstacle>& obstacle);

    const std::shared_ptr<__ZLVObstacle> _obstacle;
    const int32_t _type;
};

ZLV_MODEL_HASH(ZLVObstacle);
