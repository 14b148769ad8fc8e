#include "ui/kit/ZLVGifBlockWalker.h"

#include <array>
#include <cstring>

namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr int kMaximumCodeBits = 12;
constexpr size_t kTableSize = size_t{1} << kMaximumCodeBits;

uint16_t littleEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// A cursor over the data that never reads past its end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : _data(data) {}

    size_t left() const { return _data.size() - _at; }
    bool atEnd() const { return _at >= _data.size(); }
    const uint8_t* take(size_t count) {
        if (count > left()) {
            return nullptr;
        }
        const uint8_t* bytes = _data.data() + _at;
        _at += count;
        return bytes;
    }
    std::optional<uint8_t> byte() {
        const uint8_t* bytes = take(1);
        return bytes ? std::optional<uint8_t>(*bytes) : std::nullopt;
    }
    // Data sub-blocks up to their terminator, appended to `into` when given; false when the data ends
    // first.
    bool subBlocks(std::vector<uint8_t>* into) {
        while (true) {
            const auto size = byte();
            if (!size) {
                return false;
            }
            if (*size == 0) {
                return true;
            }
            const uint8_t* bytes = take(*size);
            if (!bytes) {
                return false;
            }
            if (into) {
                into->insert(into->end(), bytes, bytes + *size);
            }
        }
    }

private:
    std::span<const uint8_t> _data;
    size_t _at = 0;
};

size_t colorTableBytes(uint8_t packed) {
    return (packed & 0x80) ? 3u * (size_t{2} << (packed & 0x07)) : 0u;
}

} // namespace

bool ZLVGifBlockWalker::isDecodableCodeStream(std::span<const uint8_t> codes, int minimumCodeSize) {
    if (minimumCodeSize < 2 || minimumCodeSize > 8) {
        return false;
    }
    const uint32_t clear = 1u << minimumCodeSize;
    const uint32_t end = clear + 1;
    int codeBits = minimumCodeSize + 1;
    uint32_t next = end + 1;
    bool afterClear = true; // no previous code: the next must be a literal
    uint32_t bitBuffer = 0;
    int bitsHeld = 0;
    size_t at = 0;
    while (true) {
        while (bitsHeld < codeBits) {
            if (at >= codes.size()) {
                return true; // ends without its end code: decoders stop here
            }
            bitBuffer |= static_cast<uint32_t>(codes[at++]) << bitsHeld;
            bitsHeld += 8;
        }
        const uint32_t code = bitBuffer & ((1u << codeBits) - 1);
        bitBuffer >>= codeBits;
        bitsHeld -= codeBits;
        if (code == clear) {
            codeBits = minimumCodeSize + 1;
            next = end + 1;
            afterClear = true;
            continue;
        }
        if (code == end) {
            return true;
        }
        if (afterClear) {
            if (code >= clear) {
                return false;
            }
            afterClear = false;
            continue;
        }
        // A code already in the table, or the one about to be made from the previous code (KwKwK).
        if (code > next || (code == next && next >= kTableSize)) {
            return false;
        }
        if (next < kTableSize) {
            ++next;
            if (next == (1u << codeBits) && codeBits < kMaximumCodeBits) {
                ++codeBits;
            }
        }
    }
}

std::optional<ZLVGifBlockWalker::Walk> ZLVGifBlockWalker::walk(std::span<const uint8_t> data) {
    Reader reader(data);
    const uint8_t* header = reader.take(6);
    if (!header || (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0)) {
        return std::nullopt;
    }
    const uint8_t* screen = reader.take(7);
    if (!screen) {
        return std::nullopt;
    }
    Walk walk;
    walk.width = littleEndian16(screen);
    walk.height = littleEndian16(screen + 2);
    if (!reader.take(colorTableBytes(screen[4]))) {
        return walk;
    }
    std::optional<uint16_t> pendingDelay;
    std::vector<uint8_t> codes;
    while (const auto introducer = reader.byte()) {
        if (*introducer == kTrailer) {
            break;
        }
        if (*introducer == kExtensionIntroducer) {
            const auto label = reader.byte();
            if (!label) {
                break;
            }
            if (*label == kGraphicControlLabel) {
                codes.clear();
                if (!reader.subBlocks(&codes)) {
                    break;
                }
                if (codes.size() >= 4) {
                    pendingDelay = littleEndian16(codes.data() + 1);
                }
            } else if (!reader.subBlocks(nullptr)) {
                break;
            }
            continue;
        }
        if (*introducer != kImageSeparator) {
            break; // a block of no known kind: the rest cannot be told apart
        }
        Frame frame;
        frame.delayCentiseconds = pendingDelay;
        pendingDelay.reset();
        const uint8_t* descriptor = reader.take(9);
        if (!descriptor) {
            walk.frames.push_back(frame);
            break;
        }
        frame.left = littleEndian16(descriptor);
        frame.top = littleEndian16(descriptor + 2);
        frame.width = littleEndian16(descriptor + 4);
        frame.height = littleEndian16(descriptor + 6);
        const auto minimumCodeSize =
            reader.take(colorTableBytes(descriptor[8])) ? reader.byte() : std::nullopt;
        codes.clear();
        const bool complete = minimumCodeSize && reader.subBlocks(&codes);
        frame.decodable =
            complete && frame.width > 0 && frame.height > 0 && isDecodableCodeStream(codes, *minimumCodeSize);
        walk.frames.push_back(frame);
        if (!complete) {
            break;
        }
    }
    return walk;
}
