#pragma once

// GIF files for the animated-image tests: written by giflib's encoder (an implementation independent
// of ours), or byte by byte where a test needs a damaged stream giflib would never write; and giflib's
// own reading of a file (DGifSlurp), the oracle of frame counts and delays.
#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gif_fixtures {

using Bytes = std::vector<uint8_t>;

struct FrameSpec {
    std::optional<int> delayCentiseconds; // none: no graphic control extension
    int width = 4;
    int height = 4;
    int left = 0;
    int top = 0;
    bool localColorTable = false;
    // Pixels from a noisy pattern over 256 colours: codes grow to 12 bits and the table fills.
    bool noisy = false;
};

struct FileSpec {
    int width = 4;
    int height = 4;
    std::vector<FrameSpec> frames;
    bool loopExtension = false; // the application extension players loop by
    bool comment = false;
};

inline int appendBytes(GifFileType* file, const GifByteType* bytes, int length) {
    auto* out = static_cast<Bytes*>(file->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

inline ColorMapObject* grayMap() {
    GifColorType colors[256];
    for (int i = 0; i < 256; ++i) {
        colors[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i),
                     static_cast<GifByteType>(255 - i)};
    }
    return GifMakeMapObject(256, colors);
}

inline void check(int status, const char* what) {
    if (status != GIF_OK) {
        throw std::runtime_error(std::string("giflib could not write the fixture: ") + what);
    }
}

inline Bytes encode(const FileSpec& spec) {
    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, appendBytes, &error);
    if (file == nullptr) {
        throw std::runtime_error("EGifOpen");
    }
    EGifSetGifVersion(file, true);
    ColorMapObject* global = grayMap();
    check(EGifPutScreenDesc(file, spec.width, spec.height, 8, 0, global), "screen");
    if (spec.loopExtension) {
        check(EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE), "leader");
        check(EGifPutExtensionBlock(file, 11, "NETSCAPE2.0"), "application");
        const GifByteType loop[] = {1, 0, 0};
        check(EGifPutExtensionBlock(file, 3, loop), "loop");
        check(EGifPutExtensionTrailer(file), "trailer");
    }
    if (spec.comment) {
        check(EGifPutComment(file, "made for the animated-image tests"), "comment");
    }
    uint32_t seed = 12345;
    for (const auto& frame : spec.frames) {
        if (frame.delayCentiseconds) {
            GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, *frame.delayCentiseconds,
                                         NO_TRANSPARENT_COLOR};
            GifByteType extension[4];
            EGifGCBToExtension(&control, extension);
            check(EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, extension), "control");
        }
        ColorMapObject* local = frame.localColorTable ? grayMap() : nullptr;
        check(EGifPutImageDesc(file, frame.left, frame.top, frame.width, frame.height, false, local),
              "image");
        GifFreeMapObject(local);
        std::vector<GifPixelType> row(static_cast<size_t>(frame.width));
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                seed = seed * 1103515245u + 12345u;
                row[static_cast<size_t>(x)] =
                    static_cast<GifPixelType>(frame.noisy ? (seed >> 16) & 0xFF : (x + y) % 4);
            }
            check(EGifPutLine(file, row.data(), frame.width), "line");
        }
        // giflib keeps its copy of a local table until the next image brings one, and never frees the
        // last: free it here.
        if (file->Image.ColorMap != nullptr) {
            GifFreeMapObject(file->Image.ColorMap);
            file->Image.ColorMap = nullptr;
        }
    }
    GifFreeMapObject(global);
    if (EGifCloseFile(file, &error) != GIF_OK) {
        throw std::runtime_error("EGifCloseFile");
    }
    return out;
}

// What giflib reads: one entry per image, its delay in hundredths (-1 without a control block).
struct OracleReading {
    bool ok = false;
    std::vector<int> delaysCentiseconds;
};

struct ReadCursor {
    const Bytes* bytes;
    size_t at;
};

inline int readBytes(GifFileType* file, GifByteType* into, int length) {
    auto* cursor = static_cast<ReadCursor*>(file->UserData);
    const size_t count = std::min(static_cast<size_t>(length), cursor->bytes->size() - cursor->at);
    std::memcpy(into, cursor->bytes->data() + cursor->at, count);
    cursor->at += count;
    return static_cast<int>(count);
}

inline OracleReading readWithGiflib(const Bytes& bytes) {
    ReadCursor cursor{&bytes, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&cursor, readBytes, &error);
    OracleReading reading;
    if (file == nullptr) {
        return reading;
    }
    reading.ok = DGifSlurp(file) == GIF_OK;
    for (int i = 0; reading.ok && i < file->ImageCount; ++i) {
        GraphicsControlBlock control;
        reading.delaysCentiseconds.push_back(
            DGifSavedExtensionToGCB(file, i, &control) == GIF_OK ? control.DelayTime : -1);
    }
    DGifCloseFile(file, &error);
    return reading;
}

// A GIF of 1 × 1 pixel frames written byte by byte: each frame a delay and its image data sub-blocks
// (minimum code size, sub-blocks), in codes of 3 bits. kOnePixel is clear, 0, end. The others cannot be
// decoded: kEndBeforeThePixel is clear, end; kCodeBeforeALiteral is clear, 7 (a code the table does not
// have, with no literal before it); kNoCodes ends its sub-blocks before any code.
inline const Bytes kOnePixel = {0x02, 0x02, 0x44, 0x01, 0x00};
inline const Bytes kEndBeforeThePixel = {0x02, 0x01, 0x2C, 0x00};
inline const Bytes kCodeBeforeALiteral = {0x02, 0x01, 0x3C, 0x00};
inline const Bytes kNoCodes = {0x02, 0x00};

inline Bytes handMade(const std::vector<std::pair<int, Bytes>>& frames) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    for (const auto& [delay, data] : frames) {
        out.insert(out.end(),
                   {0x21, 0xF9, 4, 0, static_cast<uint8_t>(delay), static_cast<uint8_t>(delay >> 8), 0, 0});
        out.insert(out.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(0x3B);
    return out;
}

} // namespace gif_fixtures
