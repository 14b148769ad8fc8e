/*
 * Registers the items of the "UserInterface" section and the second names under which some of them
 * are known. Both constructors run the same registration; the JSON one then reads its values over
 * the defaults.
 */
#include "engine/configuration/__ZLVUserInterfaceConfiguration.h"

__ZLVUserInterfaceConfiguration::__ZLVUserInterfaceConfiguration(bool isMutable)
    : __ZLVConfigurationSection("UserInterface", isMutable) {
    // Built here, not as a global: a section may be made on a library thread while the program exits.
    const Tags kDistanceUnitType{"ENUM - iOS: ZLVDistanceUnitType",
                                 "INCLUDE - iOS: <ZelvorKit/ZLVDistanceUnitType.h>"};
    // One line per item, in registration order: identifier, key, description, isPublic, default, tags.
    // clang-format off
    addFloat(   0, "pathWidth", "The width of the displayed path in points", kPublic, 8.0);
    addString(  1, "pathColor", "The color of the displayed path in HEX format", kPublic, "0080FF");
    addFloat(   4, "maximumZoomLevel", "Maximum zoom level allowed for the map", kPublic, 21.0);
    // The default zoom range runs from 16 to 21, and defaultLocationZoomLevel (19) lies inside it;
    // a change to one of the three defaults should keep that order.
    addFloat(   5, "minimumZoomLevel", "Minimum zoom level allowed for the map", kPublic, 16.0);
    addString(  6, "accuracyCircleStaticColour", "The color used for the accuracy circle drawn around the user pin in HEX", kReadOnly, "007AFF");
    addBoolean( 8, "shouldFocusOnFirstUserLocation", "If this parameter is true, then the map will focus on the user location when it first becomes available even if the user is browsing a different building", kPublic, true);
    // Held as a plain integer, default 0; the tags name the iOS enumeration and the header it
    // comes from.
    addInteger( 9, "distanceUnit", "What type of units should be used for distance in the UI", kPublic, 0, kDistanceUnitType);
    addFloat(  10, "pathDirectionThresholdInMeters", "Distance left to the next path direction, before we stop showing remaining", kPublic, 5.0);
    addFloat(  11, "defaultLocationZoomLevel", "Default zoom level to use while focusing to any location.", kPublic, 19.0);
    addInteger(12, "accessibilityAnnouncePeriodInSec", "Duration in seconds to repeat the same announcements, in accessibility mode.", kPublic, 10);

    // An alias names its item by identifier, not by key: 6 is accuracyCircleStaticColour, 4
    // maximumZoomLevel and 5 minimumZoomLevel. Renumbering an item means changing its alias too.
    addItemAlias("accuracyCircleStaticColor", 6);
    addItemAlias("maxZoomScale", 4);
    addItemAlias("minZoomScale", 5);
    // clang-format on
}

__ZLVUserInterfaceConfiguration::__ZLVUserInterfaceConfiguration(const JsonValue& value)
    : __ZLVUserInterfaceConfiguration(false) {
    loadFromJson(value);
}
