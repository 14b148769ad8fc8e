/*
 * Translates engine routing values into public ones and, for session states and node types, back
 * again. Paths, sessions and locations are wrapped by their own classes, while the enumerations go
 * through the constant tables below. Converting back can lose detail, because several inputs share
 * one public value.
 */
#include "api/model/ZLVGraphConverter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "api/ZLVEnumerationTable.h"
#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "engine/model/__ZLVLocation.h"

namespace {

// One row links an engine type code to its public value. Row order matters where a value occurs
// twice, and the array size must match the number of rows, since a larger one would compile and
// leave extra rows with an empty code.
struct GraphConverterNodeTypeRow {
    std::string_view typeCode;
    ZLVNodeType type;
};

// The type codes a public node type is read from; the first row of a value is its code back.
constexpr std::array<GraphConverterNodeTypeRow, 17> graphConverterNodeTypes{{
    {"lift-node", ZLVNodeTypeLift},
    {"escalator-node", ZLVNodeTypeEscalator},
    {"travelator-node", ZLVNodeTypeTravelator},
    {"stairs-node", ZLVNodeTypeStairs},
    {"angular-stairs-node", ZLVNodeTypeStairs},
    {"rotational-stairs-node", ZLVNodeTypeRotationalStairs},
    {"service-lift-node", ZLVNodeTypeServiceLift},
    {"skewed-lift-node", ZLVNodeTypeSkewedLift},
    {"security-control-node", ZLVNodeTypeSecurityControl},
    {"border-control-node", ZLVNodeTypeBorderControl},
    {"ramp-node", ZLVNodeTypeRamp},
    {"steps-node", ZLVNodeTypeSteps},
    {"service-stairs-node", ZLVNodeTypeServiceStairs},
    {"train-node", ZLVNodeTypeTrain},
    {"shuttle-node", ZLVNodeTypeShuttle},
    {"metro-node", ZLVNodeTypeMetro},
    {"bridge-node", ZLVNodeTypeBridge},
}};
// The engine's code of an ordinary node.
constexpr std::string_view kGraphConverterPlainNodeCode = "graph-node";

// The session states both sides define besides new (0), the same numbers on both.
constexpr std::array<int64_t, 5> graphConverterSessionStates{1, 2, 3, 4, 5};

// Both directions use this filter, so they cannot drift apart: 3 stays 3, while 7 becomes 0.
int64_t graphConverterKnownStateOrNew(int64_t state) {
    return ZLVEnumerationTable::keptOr(graphConverterSessionStates, state, int64_t{0});
}

} // namespace

std::shared_ptr<ZLVPath>
ZLVGraphConverter::pathWithMultiplatformPath(const std::shared_ptr<__ZLVPath>& path) {
    return ZLVPath::initWithPath(path);
}

std::shared_ptr<ZLVPathSession>
ZLVGraphConverter::pathSessionWithMultiplatformPathSession(const std::shared_ptr<__ZLVPathSession>& session) {
    return ZLVPathSession::initWithCpp(session);
}

ZLVPathSessionState
ZLVGraphConverter::pathSessionStateFromMultiplatformPathSessionState(__ZLVPathSessionState state) {
    return static_cast<ZLVPathSessionState>(graphConverterKnownStateOrNew(static_cast<int32_t>(state)));
}

__ZLVPathSessionState
ZLVGraphConverter::multiplatformPathSessionStateFromPathSessionState(ZLVPathSessionState state) {
    return static_cast<__ZLVPathSessionState>(graphConverterKnownStateOrNew(state));
}

ZLVNodeType ZLVGraphConverter::nodeTypeFromString(const std::optional<std::string>& text) {
    if (!text) {
        return ZLVNodeTypeNone;
    }
    for (const auto& row : graphConverterNodeTypes) {
        // Compares the full text, so "Lift-node" or "lift-node " does not match "lift-node".
        if (row.typeCode == *text) {
            return row.type;
        }
    }
    // "graph-node" ends here too, as it has no row of its own.
    return ZLVNodeTypeDefault;
}

std::optional<std::string> ZLVGraphConverter::typeCodeFromNodeType(ZLVNodeType type) {
    if (type == ZLVNodeTypeNone) {
        return std::nullopt;
    }
    // The first match wins: "angular-stairs-node" reads as ZLVNodeTypeStairs, and that value is
    // written back as "stairs-node".
    for (const auto& row : graphConverterNodeTypes) {
        if (row.type == type) {
            return std::string(row.typeCode);
        }
    }
    // An unlisted text such as "door-node" reads as ZLVNodeTypeDefault, so it comes back as
    // "graph-node" and not as the original text.
    return std::string(kGraphConverterPlainNodeCode);
}

std::shared_ptr<ZLVLocation>
ZLVGraphConverter::locationFromMultiplatformLocation(const __ZLVLocation& location) {
    // Copies the record to the heap, so the view outlives the caller's reference.
    return ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(location));
}
