/*
 * Turns a popup case into a ready configuration through one constant table: the case's raw value
 * picks a row, whose keys are looked up as texts, whose icon name is loaded and whose tint is
 * parsed on each call. locationProblemPopup sits on top of that: it reads the permission manager,
 * picks the matching case, builds its configuration the same way and puts openSettings in as the
 * action where the settings page can help.
 */
#include "ui/kit/ZLVPredefinedPopup.h"

#include "api/Zelvor.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "platform/network/ZLVURL.h"
#include "platform/ui/views/ZLVApplication.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/kit/ZLVStrings.h"

#include <array>

namespace {

struct PredefinedPopupRow {
    const char* title;
    const char* message; // null: none
    const char* icon;
    bool showsCloseButton;
    // The caption only. A row that says "Open Settings" does not bring the action with it; the
    // handler stays the default until a caller replaces it, as locationProblemPopup does.
    const char* actionTitle;
    const char* tint;
};

// By case, in the order of the cases. The texts are the string tables' keys, spelt as the tables spell
// them ("occured" included).
constexpr std::array<PredefinedPopupRow, ZLVPredefinedPopup::kCaseCount> kPredefinedPopupRows{{
    {"There was an error", "An unexpected error occured", "popup-icon-error", true, "OK", "346DF1"},
    {"Failed to calculate route", "Please try again later", "popup-icon-location-no-path", true, "OK",
     "EF963D"},
    {"There was an error", "Finding path is not available", "popup-icon-location-no-path", true, "OK",
     "EF963D"},
    {"Position is not ready", nullptr, "popup-icon-location-not-available", true, "OK", "346DF1"},
    {"There was a problem loading the map.", nullptr, "popup-icon-no-data", false, "Try again", "346DF1"},
    {"Map not available.", nullptr, "popup-icon-no-data", false, "Try again", "346DF1"},
    {"Cannot launch AR",
     "To enable the AR experience make sure you have started path-finding and the blue dot has the "
     "orientation cone visible. To make the orientation cone visible, please walk for a few meters.",
     "popup-icon-error", true, "OK", "346DF1"},
    {"Cannot launch AR", "To enable the AR experience make sure you allow access to the camera.",
     "popup-icon-error", true, "Open Settings", "346DF1"},
    {"Location cannot be found when Location Services are turned off",
     "Please enable Location Services from Settings and try again.", "popup-icon-location-not-available",
     true, "Open Settings", "346DF1"},
    {"Location cannot be found when authorization is not granted",
     "Please grant location authorization from Settings and try again.", "popup-icon-location-not-available",
     true, "Open Settings", "346DF1"},
    {"Location cannot be found when Bluetooth is turned off",
     "Please enable Bluetooth from Settings and try again.", "popup-icon-location-not-available", true,
     "Open Settings", "346DF1"},
    {"Wayfinding works on site only", "Please try again when you are on site.", "popup-icon-location-no-path",
     true, "Try again", "346DF1"},
}};

// The raw value is the index, so rows and enum cases must keep the same order: noLocationServices
// is 8 and takes the ninth row. A value outside 0 to 11, possible through a cast, makes at()
// throw. Raising kCaseCount without adding a row still compiles and leaves a row of null pointers
// at the end.
const PredefinedPopupRow& predefinedPopupRow(ZLVPredefinedPopup popup) {
    return kPredefinedPopupRows.at(static_cast<size_t>(popup.value()));
}

} // namespace

bool ZLVPredefinedPopup::openSettings() {
    const auto address = ZLVURL::URLWithString(ZLVApplication::kOpenSettingsURLString);
    if (!address) {
        // With no address there is nothing to open, yet the answer is still true, so the popup
        // hides either way.
        return true;
    }
    // The result of opening is ignored: the popup does not wait for it.
    ZLVApplication::shared().openURL(address->absoluteString(), [](bool) {});
    return true;
}

std::string ZLVPredefinedPopup::title() const {
    return ZLVStrings::stringForKey(predefinedPopupRow(*this).title);
}

std::optional<std::string> ZLVPredefinedPopup::message() const {
    const char* key = predefinedPopupRow(*this).message;
    // Tested before the lookup, because a row may have no message; nullopt then makes the popup
    // hide its message view.
    if (key == nullptr) {
        return std::nullopt;
    }
    return ZLVStrings::stringForKey(key);
}

std::shared_ptr<ZLVPopupConfiguration> ZLVPredefinedPopup::configuration() const {
    const PredefinedPopupRow& row = predefinedPopupRow(*this);
    auto configuration = std::make_shared<ZLVPopupConfiguration>();
    configuration->title = title();
    configuration->message = message();
    configuration->icon = ZLVImageZelvor::zlv_imageNamed(row.icon);
    configuration->shouldShowCloseButton = row.showsCloseButton;
    configuration->actionButtonTitle = ZLVStrings::stringForKey(row.actionTitle);
    // The parsed colour is dereferenced without a test, so each tint in the table must be a string
    // that colorWithHexString accepts.
    configuration->actionButtonTintColor = *ZLVColorZelvor::colorWithHexString(row.tint);
    return configuration;
}

std::shared_ptr<ZLVPopupConfiguration> ZLVPredefinedPopup::locationProblemPopup() {
    const auto permissions = Zelvor::shared()->permissionManager();
    if (!permissions) {
        return ZLVPredefinedPopup(noLocationError).configuration();
    }
    // A state not yet known reads as services off and Bluetooth not powered on.
    std::optional<ZLVPredefinedPopup> problem;
    // The first check that fails decides. With location services off and Bluetooth off too, the
    // user is told about location services, and about Bluetooth only on a later call.
    if (!permissions->isLocationServicesEnabled()) {
        problem = noLocationServices;
    } else if (!permissions->hasLocationAuthorizationWhenInUseOrAlways()) {
        problem = noLocationAuthorization;
    } else if (!permissions->isBluetoothServicesEnabled()) {
        problem = noBluetooth;
    }
    // All three checks passed, so the settings page would not help: the general case keeps its
    // default handler.
    if (!problem) {
        return ZLVPredefinedPopup(noLocationError).configuration();
    }
    auto configuration = problem->configuration();
    // The configuration was made just above for this caller, so replacing its handler affects no
    // other popup.
    configuration->actionButtonHandler = ZLVPredefinedPopup::openSettings;
    return configuration;
}
