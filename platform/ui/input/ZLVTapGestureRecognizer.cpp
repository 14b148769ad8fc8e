#include "platform/ui/input/ZLVTapGestureRecognizer.h"

bool ZLVTapGestureRecognizer::simulateTapAtLocation(ZLVPoint location) {
    if (!startGesture(location, _touchesRequired)) {
        return false;
    }
    deliver(State::ended);
    return true;
}
