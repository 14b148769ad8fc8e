#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// An image as the public interface names it, for the layers that cannot draw: either the name of an
// image of the library's view assets (without its extension, "portal-lift-icon") or the image's
// encoded bytes (PNG, JPEG or GIF) that an application supplies. The screens turn it into a toolkit
// image when they draw; a name that is not found, or bytes that do not decode, draw no image there.
//
// A plain value.
class ZLVImageReference {
public:
    static ZLVImageReference named(std::string name) { return ZLVImageReference(std::move(name), {}); }
    static ZLVImageReference withData(std::vector<uint8_t> data) {
        return ZLVImageReference({}, std::move(data));
    }

    // Set for a named image; empty for bytes.
    const std::string& getName() const { return _name; }
    // Set for bytes; empty for a named image.
    const std::vector<uint8_t>& getData() const { return _data; }

    bool operator==(const ZLVImageReference&) const = default;

private:
    ZLVImageReference(std::string name, std::vector<uint8_t> data)
        : _name(std::move(name)), _data(std::move(data)) {}

    std::string _name;
    std::vector<uint8_t> _data;
};
