/*
 * Keeps the windows as weak pointers, so being listed here does not keep one alive, and hands
 * address requests to the shared recorder. The opened addresses are read back from the recorder's
 * entries, not stored a second time.
 */
#include "platform/ui/views/ZLVApplication.h"

#include "platform/ui/views/ZLVUIClock.h"
#include "platform/ui/views/ZLVUIRecorder.h"
#include "platform/ui/views/ZLVWindow.h"

#include <algorithm>
#include <utility>

ZLVApplication& ZLVApplication::shared() {
    static ZLVApplication application;
    return application;
}

std::shared_ptr<ZLVWindow> ZLVApplication::keyWindow() const {
    return _keyWindow.lock();
}

std::vector<std::shared_ptr<ZLVWindow>> ZLVApplication::windows() const {
    std::vector<std::shared_ptr<ZLVWindow>> alive;
    for (const auto& weak : _windows) {
        if (auto window = weak.lock()) {
            alive.push_back(std::move(window));
        }
    }
    return alive;
}

void ZLVApplication::openURL(const std::string& url, std::function<void(bool success)> completion) {
    ZLVUIRecorder::shared().record("openURL", url);
    if (completion) {
        // Handed to the clock instead of being called here, so the caller finishes its own work
        // before the completion runs.
        ZLVUIClock::after(0.0, [completion = std::move(completion)] { completion(true); });
    }
}

std::vector<std::string> ZLVApplication::openedURLs() const {
    std::vector<std::string> urls;
    for (const auto& entry : ZLVUIRecorder::shared().entriesOfCall("openURL")) {
        urls.push_back(entry.subject);
    }
    return urls;
}

void ZLVApplication::addWindow(const std::shared_ptr<ZLVWindow>& window) {
    // Expired entries are dropped on each call, so the list does not grow with windows long gone.
    // A window already listed keeps its place.
    _windows.erase(
        std::remove_if(_windows.begin(), _windows.end(), [](const auto& weak) { return weak.expired(); }),
        _windows.end());
    for (const auto& weak : _windows) {
        if (weak.lock() == window) {
            return;
        }
    }
    _windows.push_back(window);
}

void ZLVApplication::setKeyWindow(const std::shared_ptr<ZLVWindow>& window) {
    // Listed first, so a key window that was never shown still turns up in windows().
    addWindow(window);
    _keyWindow = window;
}
