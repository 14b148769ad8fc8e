#include "engine/core/__ZelvorState.h"

namespace ZLV {

const char* stateToString(__ZelvorState state) {
    switch (state) {
    case __ZelvorState::Off:
        return "Off";
    case __ZelvorState::Configuring:
        return "Configuring";
    case __ZelvorState::Registering:
        return "Registering";
    case __ZelvorState::Running:
        return "Running";
    case __ZelvorState::FailedRegistration:
        return "FailedRegistration";
    case __ZelvorState::NoInternet:
        return "NoInternet";
    }
    return "Unknown";
}

} // namespace ZLV
