#pragma once

#include <memory>
#include <optional>
#include <string>

class ZLVUserManagerDelegate;
class ZLVUserSession;

// What the application and the library's entry hold of the user facade: its delegates, the preferred
// content language and the current login record.
class ZLVUserManagerInterface {
public:
    virtual ~ZLVUserManagerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVUserManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVUserManagerDelegate>& listener) = 0;
    virtual std::optional<std::string> preferredLanguage() const = 0;
    virtual void setPreferredLanguage(const std::optional<std::string>& language) = 0;
    virtual std::shared_ptr<ZLVUserSession> currentUserSession() const = 0;
};
