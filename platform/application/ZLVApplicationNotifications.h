#pragma once

// The names of the application's life-cycle notifications on the default notification centre
// (ZLVNotificationCenter::defaultCenter()), posted by the host application, or a test, as the
// application changes state; the sender is the application object, or none.
namespace ZLVApplicationNotifications {

inline constexpr const char* kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kDidEnterBackground = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kWillResignActive = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kWillEnterForeground = "UIApplicationWillEnterForegroundNotification";

} // namespace ZLVApplicationNotifications
