#include "engine/core/__ZLVLogger.h"

#include <cstdarg>
#include <ctime>

namespace {
constexpr const char* kLevelNames[] = {
    "\U0001F4ACverbose",   // 💬
    "\U0001F41Bdebug",     // 🐛
    "\u2139\uFE0Finfo",    // ℹ️
    "\u26A0\uFE0FWARNING", // ⚠️
    "\u203C\uFE0FERROR",   // ‼️
    "",
};
} // namespace

const char* __ZLVLogger::levelName(int level) {
    if (level < 0 || level >= static_cast<int>(std::size(kLevelNames))) {
        return "";
    }
    return kLevelNames[level];
}

std::string __ZLVLogger::shortFunctionName(const std::string& signature) {
    std::string text = signature;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            // Drop the return type (or qualifier) and skip the first character of what is left.
            text.erase(0, i + 1);
            i = 1;
            continue;
        }
        if (text[i] == '(') {
            text.resize(i);
            break;
        }
        ++i;
    }
    return text;
}

std::string __ZLVLogger::timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S%z", &local);
    return std::string(buffer, n);
}

std::string __ZLVLogger::message(const char* fmt, int formattedTag, ...) {
    char buffer[kMessageBufferSize];
    va_list args;
    va_start(args, formattedTag);
    const int n = std::vsnprintf(buffer, kMessageSizeLimit, fmt, args);
    va_end(args);
    if (n < 0) {
        return {};
    }
    return std::string(buffer);
}

void __ZLVLogger::writeToStandardError(const char* line) {
    // Standard error is unbuffered: the stream hands the line with its break to the system in one
    // write, under the stream's lock.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void __ZLVLogger::log(int level, const char* functionSignature, int line, const char* message,
                      bool fromPublicInterface) {
    if (!isEnabled(level)) {
        return;
    }
    std::string text = timestamp();
    text += fromPublicInterface ? " [Z][" : " [Z++][";
    text += shortFunctionName(functionSignature ? functionSignature : "");
    text += ':';
    text += std::to_string(line);
    text += "][";
    text += levelName(level);
    text += "] ";
    if (message) {
        text += message;
    }
    _sink.load()(text.c_str());
}
