#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/model/ZLVNodeType.h"
#include "api/model/ZLVPathSessionState.h"
#include "engine/routing/__ZLVPathSessionState.h"

class __ZLVLocation;
class __ZLVPath;
class __ZLVPathSession;
class ZLVLocation;
class ZLVPath;
class ZLVPathSession;

// Turns the engine's routes, path sessions, path-session states, node type codes and locations into
// their public forms. Each enumeration converts by one table, both ways; a value outside the table gives
// the value named below. No state: any thread.
class ZLVGraphConverter {
public:
    ZLVGraphConverter() = delete;

    // A view of that very engine path; none for an empty reference (no route).
    static std::shared_ptr<ZLVPath> pathWithMultiplatformPath(const std::shared_ptr<__ZLVPath>& path);
    // A new facade over that very engine session; none for an empty reference (no session).
    static std::shared_ptr<ZLVPathSession>
    pathSessionWithMultiplatformPathSession(const std::shared_ptr<__ZLVPathSession>& session);

    // 1 to 5 kept, every other value ZLVPathSessionStateNew (0); and back, the same way.
    static ZLVPathSessionState pathSessionStateFromMultiplatformPathSessionState(__ZLVPathSessionState state);
    static __ZLVPathSessionState multiplatformPathSessionStateFromPathSessionState(ZLVPathSessionState state);

    // By the exact text (case and blanks count): ZLVNodeTypeNone for no text at all, ZLVNodeTypeDefault
    // for a text the table does not know ("graph-node" and the empty text among them).
    static ZLVNodeType nodeTypeFromString(const std::optional<std::string>& text);
    // And back: the first type code of the table for the value ("stairs-node" for ZLVNodeTypeStairs,
    // which "angular-stairs-node" gives too), "graph-node" for ZLVNodeTypeDefault and any value the
    // table does not give, none for ZLVNodeTypeNone.
    static std::optional<std::string> typeCodeFromNodeType(ZLVNodeType type);

    // A new location over a copy of the record.
    static std::shared_ptr<ZLVLocation> locationFromMultiplatformLocation(const __ZLVLocation& location);
};
