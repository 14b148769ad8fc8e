#include "engine/core/ZLVTextFormatting.h"

#include "engine/core/ZLVSerialization.h"

#include <ctime>

namespace ZLV {

std::string timePointToString(__ZLVTime::TimePoint timePoint) {
    const int64_t micros = timePoint.time_since_epoch().count();
    // Whole second, rounded toward the past so that times before the epoch keep their own second.
    const auto seconds = static_cast<std::time_t>(micros / 1000000 - (micros % 1000000 < 0 ? 1 : 0));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return std::string();
    }
    char buffer[30];
    const size_t length = std::strftime(buffer, sizeof buffer, "%c", &local);
    return std::string(buffer, length);
}

std::string timeToString(double secondsSinceEpoch) {
    return timePointToString(__ZLVTime::toTimePoint(secondsSinceEpoch));
}

std::string toString(const std::string& text) {
    return text;
}

std::string toString(const std::unordered_map<std::string, std::string>& map) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) {
            text += ", ";
        }
        first = false;
        text += key;
        text += ": ";
        text += value;
    }
    text += '}';
    return text;
}

void beginToString(std::ostream& stream, const char* signature) {
    stream << '{' << getSerializationClassName(signature ? signature : "") << ": ";
}

void writeFieldValue(std::ostream& stream, bool value) {
    stream << (value ? '1' : '0');
}

void writeFieldValue(std::ostream& stream, double value) {
    stream << value;
}

void writeFieldValue(std::ostream& stream, const std::string& value) {
    stream << value;
}

void writeFieldValue(std::ostream& stream, const char* value) {
    stream << (value ? value : "");
}

void writeFieldValue(std::ostream& stream, const __ZLVUuid& value) {
    stream << value.toString();
}

void writeFieldValue(std::ostream& stream, __ZLVTime::TimePoint value) {
    stream << timePointToString(value);
}

void writeFieldValue(std::ostream& stream, const std::unordered_map<std::string, std::string>& value) {
    stream << toString(value);
}

} // namespace ZLV
