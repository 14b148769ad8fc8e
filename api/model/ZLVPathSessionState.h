#pragma once

#include <cstdint>

// Where a path session stands, with the engine's numbers. Arrived, aborted and failed are final.
enum ZLVPathSessionState : int64_t {
    ZLVPathSessionStateNew = 0,     // not yet stepped; also any value the engine does not know
    ZLVPathSessionStateActive = 1,  // followed; the last calculation gave a route
    ZLVPathSessionStateFading = 2,  // no route since the last success, for less than the failure tolerance
    ZLVPathSessionStateArrived = 3, // final
    ZLVPathSessionStateAborted = 4, // final: the application or the path manager ended it
    ZLVPathSessionStateFailed = 5,  // final: no route for longer than the failure tolerance
};
