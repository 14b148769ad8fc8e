#pragma once

#include "platform/map/ZLVMapResourceLoader.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// The text of a file of tests/fixtures/map.
inline std::string mapFixtureText(const std::string& name) {
    std::ifstream in(std::string(ZELVOR_FIXTURES_DIR) + "/map/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A resource loader answering from memory: the bytes set for an address, or a failure naming it.
// Records every address asked for. Any thread.
class MemoryMapLoader : public ZLVMapResourceLoader {
public:
    void serve(const std::string& address, std::string data) {
        std::lock_guard lock(_mutex);
        _resources[address] = std::move(data);
    }
    Result fetch(const std::string& address) override {
        std::lock_guard lock(_mutex);
        _asked.push_back(address);
        const auto found = _resources.find(address);
        if (found == _resources.end()) {
            return {false, {}, "nothing at " + address};
        }
        return {true, found->second, {}};
    }
    std::vector<std::string> asked() const {
        std::lock_guard lock(_mutex);
        return _asked;
    }

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::string> _resources;
    std::vector<std::string> _asked;
};
