#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets one environment variable for its lifetime (a null value removes it) and then puts back what was
// there before.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        set(value ? std::optional<std::string>(value) : std::nullopt);
    }
    ~ScopedEnvironment() { set(_old); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }

    std::string _name;
    std::optional<std::string> _old;
};
