#pragma once

#include <mutex>
#include <string>
#include <vector>

// The platform's font manager as the toolkit models it: the fonts a program may use beyond the system
// fonts must be registered by name first. A registration succeeds for a font the application's
// resources hold; no font file is shipped or read, so the resources' fonts are a list of names: by
// default the three the screens use, "Quicksand-Regular", "Quicksand-Bold" and "Quicksand-Medium".
// Registering a font that is already registered changes nothing (the platform refuses the second
// registration, which callers ignore), and so does asking for a font the resources lack.
//
// Every request is recorded, in order, for tests. Safe from any thread.
class ZLVFontRegistry {
public:
    static constexpr const char* kDefaultAvailableFonts[] = {"Quicksand-Regular", "Quicksand-Bold",
                                                             "Quicksand-Medium"};

    // The process's registry.
    static ZLVFontRegistry& shared();

    ZLVFontRegistry();
    explicit ZLVFontRegistry(std::vector<std::string> availableFonts);

    // True when the font is registered after the call: it was, or the resources hold it.
    bool registerFontNamed(const std::string& name);
    bool isRegistered(const std::string& name) const;
    // In the order of their first registration.
    std::vector<std::string> registeredNames() const;
    // Every registration asked for, in order, also the repeated and the refused ones.
    std::vector<std::string> registrationRequests() const;
    // The fonts the resources hold.
    std::vector<std::string> availableFonts() const;
    // Back to the first state: nothing registered, no request recorded.
    void reset();

private:
    mutable std::mutex _mutex; // guards every field
    std::vector<std::string> _available;
    std::vector<std::string> _registered;
    std::vector<std::string> _requests;
};
