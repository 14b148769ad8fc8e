/*
 * Turns a state into a constant text; a number without an enumerator, such as 2, matches no case
 * and falls past the switch to "Zelvor State Unknown".
 */
#include "api/ZelvorState.h"

const char* ZLVZelvorStateToString(ZelvorState state) {
    switch (state) {
    case ZelvorStateOff:
        return "Zelvor Off";
    case ZelvorStateConfiguring:
        return "Zelvor Configuring";
    case ZelvorStateRegistering:
        return "Zelvor Registering";
    case ZelvorStateRunning:
        return "Zelvor Running";
    case ZelvorStateFailedRegistration:
        return "Zelvor Failed Registration";
    case ZelvorStateNoInternet:
        return "Zelvor Failed No Internet";
    }
    return "Zelvor State Unknown";
}
