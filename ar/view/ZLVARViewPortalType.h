#pragma once

// What kind of passage a portal node of an AR path is. Public path nodes are never interBuilding; only
// the debug tools' portal nodes carry it.
enum class ZLVARViewPortalType { lift, stairs, escalator, ramp, interBuilding, other, unknown };
