#pragma once

#include <string>

// How a map gets its style documents and tile set descriptions: handed to the map view, so tests and
// programs choose where the bytes come from (ZLVMapHttpResourceLoader fetches them over the network).
//
// fetch is called on a worker thread, one call per resource, and may block; it never throws.
class ZLVMapResourceLoader {
public:
    struct Result {
        bool ok = false;
        std::string data;  // the resource's bytes when ok
        std::string error; // why not, when not ok (for logs and the map's failure callback)
    };

    virtual ~ZLVMapResourceLoader() = default;
    virtual Result fetch(const std::string& address) = 0;
};
