#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What a test's delegate was told, in order, with the thread each call came on; delegates are called on
// the library's queues while the test reads from its own thread.
class CallJournal {
public:
    void record(const std::string& entry) {
        std::lock_guard lock(_mutex);
        _entries.push_back(entry);
        _threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(_mutex);
        return _threads;
    }

private:
    mutable std::mutex _mutex; // guards both lists
    std::vector<std::string> _entries;
    std::vector<std::thread::id> _threads;
};
