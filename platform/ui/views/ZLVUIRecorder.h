#pragma once

#include <mutex>
#include <string>
#include <vector>

// The calls of the toolkit that leave the program or change what the user sees, in the order they
// were made, for tests and demos: opening an address (never performed), presenting and dismissing,
// pushing and popping, status-bar updates, announcements to the screen reader. It also holds whether
// the screen reader runs (ZLVAccessibilityServices reads it; off at first and after clear()), as a test
// or a demo turns it on. Safe from any thread.
class ZLVUIRecorder {
public:
    struct Entry {
        std::string call;    // "openURL", "present", "dismiss", "push", "pop", "statusBarUpdate",
                             // "announcement"
        std::string subject; // what it concerns: the address, the view controller's class, the spoken text
        std::string detail;  // the rest: "animated", the presenting controller's class...

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static ZLVUIRecorder& shared();

    void record(std::string call, std::string subject, std::string detail = "");
    std::vector<Entry> entries() const;
    // The entries of one call, in order.
    std::vector<Entry> entriesOfCall(const std::string& call) const;
    // Empties the entries and turns the screen reader off.
    void clear();

    bool isVoiceOverRunning() const;
    void setVoiceOverRunning(bool running);

private:
    mutable std::mutex _mutex; // guards the entries and the screen reader's flag
    std::vector<Entry> _entries;
    bool _voiceOverRunning = false;
};
