#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One value of a Bluetooth advertisement as the platform hands it over: a text, a number, bytes, or the
// service data (service identifier to bytes, in the order the platform listed them). A plain value.
class ZLVAdvertisementValue {
public:
    using Bytes = std::vector<uint8_t>;
    using ServiceData = std::vector<std::pair<std::string, Bytes>>;
    using Value = std::variant<std::string, int64_t, double, Bytes, ServiceData>;

    ZLVAdvertisementValue(std::string text) : _value(std::move(text)) {}
    ZLVAdvertisementValue(const char* text) : _value(std::string(text)) {}
    ZLVAdvertisementValue(int64_t number) : _value(number) {}
    ZLVAdvertisementValue(int32_t number) : _value(static_cast<int64_t>(number)) {}
    ZLVAdvertisementValue(double number) : _value(number) {}
    ZLVAdvertisementValue(Bytes bytes) : _value(std::move(bytes)) {}
    ZLVAdvertisementValue(ServiceData serviceData) : _value(std::move(serviceData)) {}

    const Value& value() const { return _value; }
    const ServiceData* serviceData() const { return std::get_if<ServiceData>(&_value); }

    // The platform's text form: a text as itself; an integer in decimal ("-59"); a real in its shortest
    // form that reads back exactly ("0.5"); bytes in lower-case hexadecimal between angle brackets, a
    // space after every fourth byte ("<01020304 05>"); service data as "{<identifier> = <bytes>; ...}".
    std::string description() const;

    bool operator==(const ZLVAdvertisementValue& other) const = default;

private:
    Value _value;
};

// Everything one advertisement carried, by the platform's keys ("kCBAdvDataServiceData",
// "kCBAdvDataTxPowerLevel", "kCBAdvDataLocalName", ...).
using ZLVAdvertisementData = std::map<std::string, ZLVAdvertisementValue>;
