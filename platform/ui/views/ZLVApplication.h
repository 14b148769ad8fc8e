#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZLVWindow;

// The application object of the platform's toolkit: its windows, the key window, and opening
// addresses. Nothing is opened: each request is recorded (ZLVUIRecorder, call "openURL") and answered
// as if it succeeded. Main thread only.
class ZLVApplication {
public:
    // The platform's address of the application's own settings page.
    static constexpr const char* kOpenSettingsURLString = "app-settings:";

    static ZLVApplication& shared();

    // None when no window was made key, or it went away.
    std::shared_ptr<ZLVWindow> keyWindow() const;
    // The windows shown or made key so far that still exist, in that order.
    std::vector<std::shared_ptr<ZLVWindow>> windows() const;
    // Records the address; the completion hears true on the main loop's next turn.
    void openURL(const std::string& url, std::function<void(bool success)> completion = {});
    bool canOpenURL(const std::string& url) const { return !url.empty(); }
    // The addresses asked for, in order.
    std::vector<std::string> openedURLs() const;

private:
    friend class ZLVWindow;

    void addWindow(const std::shared_ptr<ZLVWindow>& window);
    void setKeyWindow(const std::shared_ptr<ZLVWindow>& window);

    std::vector<std::weak_ptr<ZLVWindow>> _windows;
    std::weak_ptr<ZLVWindow> _keyWindow;
};
