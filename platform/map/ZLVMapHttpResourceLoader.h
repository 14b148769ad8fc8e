#pragma once

#include "platform/map/ZLVMapResourceLoader.h"

#include <cstddef>
#include <string>
#include <utility>

// The map's default resource loader: fetches a style document or tile set description with one HTTP
// GET over libcurl.
//
// Only addresses the backend rule allows are fetched (ZLV::isAllowedBackendAddress): https to any host,
// plain http only to a loopback host (a development backend on the same machine). Everything else,
// "file:" addresses from a configuration among them, is refused without a connection. Redirects are not
// followed (one could lead off those rules); a reply other than 2xx fails. TLS peer and host
// verification are always on, against the system's trust store or the certificate authorities of
// `caCertificatePath`.
//
// A fetch fails when the whole exchange takes longer than the time-out or the reply grows past the size
// cap (the transfer is stopped there). Failure messages name the address without its query, which may
// carry an access token. Thread-safe: each fetch uses a handle of its own.
class ZLVMapHttpResourceLoader : public ZLVMapResourceLoader {
public:
    struct Options {
        double timeoutSeconds = 30;
        size_t maximumBytes = 32u << 20;
        std::string caCertificatePath; // PEM file of the authorities to trust; empty for the system's
    };

    ZLVMapHttpResourceLoader() = default;
    explicit ZLVMapHttpResourceLoader(Options options) : _options(std::move(options)) {}

    const Options& options() const { return _options; }
    Result fetch(const std::string& address) override;

private:
    Options _options;
};
