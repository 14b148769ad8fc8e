#pragma once

#include <cstdint>

// Where a path session stands. Arrived, Aborted and Failed are final: nothing changes the state again.
// The public path-session state uses the same numbers.
enum class __ZLVPathSessionState : int32_t {
    New = 0,     // created, not yet stepped
    Active = 1,  // the last step produced a route
    Fading = 2,  // the last step produced no route; the failure tolerance has not run out
    Arrived = 3, // final
    Aborted = 4, // final
    Failed = 5,  // final
};

inline bool isFinalPathSessionState(__ZLVPathSessionState state) {
    return state == __ZLVPathSessionState::Arrived || state == __ZLVPathSessionState::Aborted ||
           state == __ZLVPathSessionState::Failed;
}
