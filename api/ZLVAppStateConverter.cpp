#include "api/ZLVAppStateConverter.h"

#include <algorithm>
#include <array>

#include "api/ZLVAppStateTypes.h"
#include "engine/services/__ZLVAppState.h"
#include "engine/services/__ZLVNativeAppState.h"

namespace {

// The states both sides name: engine value, public value.
struct AppStateConverterRow {
    int32_t engine;
    int32_t pub;
};

constexpr std::array<AppStateConverterRow, 3> kAppStateConverterStates{{
    {static_cast<int32_t>(__ZLVAppState::Launching), ZLVAppStateLaunching},
    {static_cast<int32_t>(__ZLVAppState::Foreground), ZLVAppStateForeground},
    {static_cast<int32_t>(__ZLVAppState::Background), ZLVAppStateBackground},
}};

constexpr std::array<AppStateConverterRow, 5> kAppStateConverterEvents{{
    {static_cast<int32_t>(__ZLVNativeAppState::Launching), ZLVNativeAppStateLaunching},
    {static_cast<int32_t>(__ZLVNativeAppState::DidBecomeActive), ZLVNativeAppStateDidBecomeActive},
    {static_cast<int32_t>(__ZLVNativeAppState::DidEnterBackground), ZLVNativeAppStateDidEnterBackground},
    {static_cast<int32_t>(__ZLVNativeAppState::WillResignActive), ZLVNativeAppStateWillResignActive},
    {static_cast<int32_t>(__ZLVNativeAppState::WillEnterForeground), ZLVNativeAppStateWillEnterForeground},
}};

template <size_t Size>
int32_t appStateConverterToPublic(const std::array<AppStateConverterRow, Size>& table, int32_t value) {
    const auto row = std::find_if(table.begin(), table.end(), [value](const AppStateConverterRow& entry) {
        return entry.engine == value;
    });
    return row != table.end() ? row->pub : 0;
}

template <size_t Size>
int32_t appStateConverterToEngine(const std::array<AppStateConverterRow, Size>& table, int32_t value) {
    const auto row = std::find_if(table.begin(), table.end(),
                                  [value](const AppStateConverterRow& entry) { return entry.pub == value; });
    return row != table.end() ? row->engine : 0;
}

} // namespace

int32_t ZLVAppStateConverter::appStateFromMultiplatformAppState(int32_t appState) {
    return appStateConverterToPublic(kAppStateConverterStates, appState);
}

int32_t ZLVAppStateConverter::multiplatformAppStateFromAppState(int32_t appState) {
    return appStateConverterToEngine(kAppStateConverterStates, appState);
}

int32_t ZLVAppStateConverter::nativeAppStateFromMultiplatformNativeAppState(int32_t nativeAppState) {
    return appStateConverterToPublic(kAppStateConverterEvents, nativeAppState);
}

int32_t ZLVAppStateConverter::multiplatformNativeAppStateFromNativeAppState(int32_t nativeAppState) {
    return appStateConverterToEngine(kAppStateConverterEvents, nativeAppState);
}
