#pragma once

#include <mutex>
#include <string>
#include <vector>

// The calls of the toolkit that leave the program or change what the user sees, in the order they
// were made, for tests and demos: opening an address (never performed), presenting and dismissing,
// pushing and popping, status-bar updates. Safe from any thread.
class ZLVUIRecorder {
public:
    struct Entry {
        std::string call;    // "openURL", "present", "dismiss", "push", "pop", "statusBarUpdate"
        std::string subject; // what it concerns: the address, the view controller's class
        std::string detail;  // the rest: "animated", the presenting controller's class...

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static ZLVUIRecorder& shared();

    void record(std::string call, std::string subject, std::string detail = "");
    std::vector<Entry> entries() const;
    // The entries of one call, in order.
    std::vector<Entry> entriesOfCall(const std::string& call) const;
    void clear();

private:
    mutable std::mutex _mutex; // guards the entries
    std::vector<Entry> _entries;
};
