#include "ui/kit/ZLVGifBlockWalker.h"

#include <cstring>
#include <functional>

namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr int kMaximumCodeBits = 12;
constexpr uint32_t kTableSize = 1u << kMaximumCodeBits;

uint16_t littleEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// A cursor over the data that never reads past its end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : _data(data) {}

    const uint8_t* take(size_t count) {
        if (count > _data.size() - _at) {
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
    // Data sub-blocks up to their terminator, each handed to `each` when given; false when the data
    // ends first.
    bool subBlocks(const std::function<void(std::span<const uint8_t>)>& each) {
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
            if (each) {
                each(std::span(bytes, *size));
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

// The LZW decoder's table, kept as its size only: fed the code stream piece by piece (the sub-blocks),
// it finds a code the table does not have yet. Once the end code or a bad code has come, the rest is
// not read.
class CodeStreamCheck {
public:
    explicit CodeStreamCheck(int minimumCodeSize)
        : _minimum(minimumCodeSize), _valid(minimumCodeSize >= 2 && minimumCodeSize <= 8),
          _clear(_valid ? 1u << minimumCodeSize : 0u) {
        restart();
    }

    void feed(std::span<const uint8_t> bytes) {
        for (const uint8_t byte : bytes) {
            if (_done || !_valid) {
                return;
            }
            _bits |= static_cast<uint32_t>(byte) << _held;
            _held += 8;
            while (_held >= _codeBits && !_done && _valid) {
                const uint32_t code = _bits & ((1u << _codeBits) - 1);
                _bits >>= _codeBits;
                _held -= _codeBits;
                take(code);
            }
        }
    }
    // A stream that ends without its end code is read as far as it goes, as decoders do.
    bool valid() const { return _valid; }

private:
    void restart() {
        _codeBits = _minimum + 1;
        _next = _clear + 2;
        _afterClear = true;
    }
    void take(uint32_t code) {
        if (code == _clear) {
            restart();
            return;
        }
        if (code == _clear + 1) {
            _done = true;
            return;
        }
        if (_afterClear) {
            // No previous code: only a literal can follow.
            _valid = code < _clear;
            _afterClear = false;
            return;
        }
        // A code already in the table, or the one about to be made from the previous code.
        if (code > _next || (code == _next && _next >= kTableSize)) {
            _valid = false;
            return;
        }
        if (_next < kTableSize) {
            ++_next;
            if (_next == (1u << _codeBits) && _codeBits < kMaximumCodeBits) {
                ++_codeBits;
            }
        }
    }

    const int _minimum;
    bool _valid;
    const uint32_t _clear;
    bool _done = false;
    int _codeBits = 0;
    uint32_t _next = 0;
    bool _afterClear = true;
    uint32_t _bits = 0;
    int _held = 0;
};

} // namespace

bool ZLVGifBlockWalker::isDecodableCodeStream(std::span<const uint8_t> codes, int minimumCodeSize) {
    CodeStreamCheck check(minimumCodeSize);
    check.feed(codes);
    return check.valid();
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
    while (const auto introducer = reader.byte()) {
        if (*introducer == kTrailer) {
            break;
        }
        if (*introducer == kExtensionIntroducer) {
            const auto label = reader.byte();
            if (!label) {
                break;
            }
            bool first = true;
            const bool complete = reader.subBlocks([&](std::span<const uint8_t> block) {
                // The control block's first sub-block: flags, delay (2 bytes), transparent index.
                if (*label == kGraphicControlLabel && first && block.size() >= 4) {
                    pendingDelay = littleEndian16(block.data() + 1);
                }
                first = false;
            });
            if (!complete) {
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
        bool complete = false;
        if (minimumCodeSize) {
            CodeStreamCheck check(*minimumCodeSize);
            complete = reader.subBlocks([&](std::span<const uint8_t> block) { check.feed(block); });
            frame.decodable = complete && frame.width > 0 && frame.height > 0 && check.valid();
        }
        walk.frames.push_back(frame);
        if (!complete) {
            break;
        }
    }
    return walk;
}
