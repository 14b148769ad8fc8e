#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct ZLVPopupConfiguration;

// The library's standard popups, a case each (raw values 0 to 11 in this order), and the configuration
// each one shows. Two values of one case are equal and hash alike.
//
// A case's configuration is a new one each time: the defaults of ZLVPopupConfiguration with the case's
// icon, title, message, close button, action title and tint (a table by case in the source). Its texts
// are the English texts looked up as keys with ZLVStrings::stringForKey, spelt as the string tables
// spell them ("An unexpected error occured"); its icon is the view assets' image of the case's name,
// and an image missing from the assets leaves the popup without an icon. The handlers stay the
// defaults: callers that need a retry or the settings page replace actionButtonHandler. Main thread
// only.
class ZLVPredefinedPopup {
public:
    enum Case : int {
        generic = 0,
        noPathError = 1,
        pathFindingIsNotEnabledError = 2,
        noLocationError = 3,
        mapLoadingGenericError = 4,
        mapLoadingInvalidUrl = 5,
        arNotReady = 6,
        arNoCameraPermission = 7,
        noLocationServices = 8,
        noLocationAuthorization = 9,
        noBluetooth = 10,
        locationOffSite = 11,
    };
    static constexpr int kCaseCount = 12;

    constexpr ZLVPredefinedPopup(Case value) : _case(value) {}

    constexpr Case value() const { return _case; }

    // The title and message in the user's language (ZLVStrings::stringForKey of the English texts).
    std::string title() const;
    std::optional<std::string> message() const;
    // A new configuration for the case.
    std::shared_ptr<ZLVPopupConfiguration> configuration() const;

    // Why no position is available, read from the entry object's permission manager (none: the
    // configuration of noLocationError): location services off or not yet known gives
    // noLocationServices; else a location authorisation other than always (3) or when in use (4) gives
    // noLocationAuthorization; else Bluetooth not powered on (5), or not yet known, gives noBluetooth;
    // else noLocationError unchanged. The first three open the application's settings page from their
    // action button (ZLVApplication::openURL) and then hide.
    static std::shared_ptr<ZLVPopupConfiguration> locationProblemPopup();
    // The settings page's action: opens the application's settings page and answers true, so the popup
    // hides.
    static bool openSettings();

    friend constexpr bool operator==(ZLVPredefinedPopup a, ZLVPredefinedPopup b) {
        return a._case == b._case;
    }

private:
    Case _case;
};

// Agrees with operator==.
template <> struct std::hash<ZLVPredefinedPopup> {
    size_t operator()(ZLVPredefinedPopup popup) const { return static_cast<size_t>(popup.value()); }
};
