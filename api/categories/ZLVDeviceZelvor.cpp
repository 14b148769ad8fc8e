/*
 * Turns a hardware identifier into a marketing name in two steps: an exact lookup in a constant
 * table, then a search for a family word inside the identifier. The name of the running device
 * takes the same path, with the identifier read from the shared ZLVDevice. The answer is a string
 * of its own, so callers hold nothing that points into the table. An identifier that neither step
 * recognises is not an error.
 */
#include "api/categories/ZLVDeviceZelvor.h"

#include "platform/device/ZLVDevice.h"

// Asks the device for its identifier on each call; only the table is kept between calls.
std::string ZLVDeviceZelvor::deviceModel() {
    return deviceModelForMachine(ZLVDevice::shared().machine());
}

// "iPhone10,3" is in the table and gives "iPhone X"; "iPhone99,1" is not and gives "iPhone" by its
// family. Both steps heed case, so "iphone10,3" gives "Unknown", as does an empty text.
std::string ZLVDeviceZelvor::deviceModelForMachine(std::string_view machine) {
    const auto& names = table();
    // The whole identifier must match, including the part after the comma: "iPad8,1" is an iPad
    // Pro 11 but "iPad8,5" an iPad Pro 12.9.
    if (const auto found = names.find(machine); found != names.end()) {
        return std::string(found->second);
    }
    // If an identifier held more than one family word, the first in this list would win.
    for (const std::string_view family : {"iPod", "iPad", "iPhone"}) {
        // The word may stand anywhere in the identifier, not just at its start.
        if (machine.find(family) != std::string_view::npos) {
            return family == "iPod" ? "iPod Touch" : std::string(family);
        }
    }
    return "Unknown";
}

// Keys and names are views of string literals, which live as long as the program; a view of a
// temporary string would dangle. If a key is listed twice, the map keeps one entry and drops the
// other without an error, so look for the key before adding a device.
const std::unordered_map<std::string_view, std::string_view>& ZLVDeviceZelvor::table() {
    // Made on the first call; the language makes concurrent first calls wait for the one being made.
    static const std::unordered_map<std::string_view, std::string_view> names = {
        {"i386", "Simulator"},
        {"x86_64", "Simulator"},
        {"iPhone1,1", "iPhone"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone3,2", "iPhone 4"},
        {"iPhone3,3", "iPhone 4"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPhone5,1", "iPhone 5"},
        {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5c"},
        {"iPhone5,4", "iPhone 5c"},
        {"iPhone6,1", "iPhone 5s"},
        {"iPhone6,2", "iPhone 5s"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone7,2", "iPhone 6"},
        {"iPhone8,1", "iPhone 6S"},
        {"iPhone8,2", "iPhone 6S Plus"},
        {"iPhone8,4", "iPhone SE"},
        {"iPhone9,1", "iPhone 7"},
        {"iPhone9,3", "iPhone 7"},
        {"iPhone9,2", "iPhone 7 Plus"},
        {"iPhone9,4", "iPhone 7 Plus"},
        {"iPhone10,1", "iPhone 8"},
        {"iPhone10,4", "iPhone 8"},
        {"iPhone10,2", "iPhone 8 Plus"},
        {"iPhone10,5", "iPhone 8 Plus"},
        {"iPhone10,3", "iPhone X"},
        {"iPhone10,6", "iPhone X"},
        {"iPhone11,2", "iPhone XS"},
        {"iPhone11,4", "iPhone XS Max"},
        {"iPhone11,6", "iPhone XS Max"},
        {"iPhone11,8", "iPhone XR"},
        {"iPhone12,1", "iPhone 11"},
        {"iPhone12,3", "iPhone 11 Pro"},
        {"iPhone12,5", "iPhone 11 Pro Max"},
        {"iPhone12,8", "iPhone SE 2"},
        {"iPod1,1", "iPod Touch"},
        {"iPod2,1", "iPod Touch 2"},
        {"iPod3,1", "iPod Touch 3"},
        {"iPod4,1", "iPod Touch 4"},
        {"iPod5,1", "iPod Touch 5"},
        {"iPod7,1", "iPod Touch 6"},
        {"iPod9,1", "iPod Touch 7"},
        {"iPad1,1", "iPad"},
        {"iPad1,2", "iPad"},
        {"iPad2,1", "iPad 2"},
        {"iPad2,2", "iPad 2"},
        {"iPad2,3", "iPad 2"},
        {"iPad2,4", "iPad 2"},
        {"iPad2,5", "iPad Mini"},
        {"iPad2,6", "iPad Mini"},
        {"iPad2,7", "iPad Mini"},
        {"iPad3,1", "iPad 3"},
        {"iPad3,2", "iPad 3"},
        {"iPad3,3", "iPad 3"},
        {"iPad3,4", "iPad 4"},
        {"iPad3,5", "iPad 4"},
        {"iPad3,6", "iPad 4"},
        {"iPad4,1", "iPad Air"},
        {"iPad4,2", "iPad Air"},
        {"iPad4,3", "iPad Air"},
        {"iPad4,4", "iPad Mini 2"},
        {"iPad4,5", "iPad Mini 2"},
        {"iPad4,6", "iPad Mini 2"},
        {"iPad4,7", "iPad Mini 3"},
        {"iPad4,8", "iPad Mini 3"},
        {"iPad4,9", "iPad Mini 3"},
        {"iPad5,1", "iPad Mini 4"},
        {"iPad5,2", "iPad Mini 4"},
        {"iPad5,3", "iPad Air 2"},
        {"iPad5,4", "iPad Air 2"},
        {"iPad6,3", "iPad Pro 9.7"},
        {"iPad6,4", "iPad Pro 9.7"},
        {"iPad6,7", "iPad Pro 12.9"},
        {"iPad6,8", "iPad Pro 12.9"},
        {"iPad7,1", "iPad Pro 12.9"},
        {"iPad7,2", "iPad Pro 12.9"},
        {"iPad8,5", "iPad Pro 12.9"},
        {"iPad8,6", "iPad Pro 12.9"},
        {"iPad8,7", "iPad Pro 12.9"},
        {"iPad8,8", "iPad Pro 12.9"},
        {"iPad8,11", "iPad Pro 12.9"},
        {"iPad8,12", "iPad Pro 12.9"},
        {"iPad6,11", "iPad 5"},
        {"iPad6,12", "iPad 5"},
        {"iPad7,3", "iPad Pro 10.5"},
        {"iPad7,4", "iPad Pro 10.5"},
        {"iPad7,5", "iPad 6"},
        {"iPad7,6", "iPad 6"},
        {"iPad7,11", "iPad 7"},
        {"iPad7,12", "iPad 7"},
        {"iPad8,1", "iPad Pro 11"},
        {"iPad8,2", "iPad Pro 11"},
        {"iPad8,3", "iPad Pro 11"},
        {"iPad8,4", "iPad Pro 11"},
        {"iPad8,9", "iPad Pro 11"},
        {"iPad8,10", "iPad Pro 11"},
        {"iPad11,1", "iPad Mini 5"},
        {"iPad11,2", "iPad Mini 5"},
        {"iPad11,3", "iPad Air 3"},
        {"iPad11,4", "iPad Air 4"},
    };
    // The reference stays valid after the call because the map is static.
    return names;
}
