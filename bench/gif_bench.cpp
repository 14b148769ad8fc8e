// Loading a 100-frame animated GIF (120 × 90 pixels, noisy frames over 256 colours, delays of 40 to
// 120 ms) into an animated image, beside giflib's DGifSlurp of the same bytes, which decodes every
// frame's pixels. Ours decodes through giflib's records too, draws each frame onto the screen's canvas
// (straight RGBA, disposal applied) and keeps a copy per frame, then builds the frame list.
#include "ui/kit/ZLVGifImage.h"

#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/resources/ZLVImageSource.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Encodes one GIF in memory through giflib's writer callback and keeps the bytes for the life of
// the process, so the three timed loops read identical input. Two loops hand the bytes to the
// kit's image and image source; the third feeds them to giflib through a read cursor. Throughput
// is counted in encoded bytes, not decoded pixels, which keeps the rows comparable.
constexpr int kGifBenchFrames = 100;
constexpr int kGifBenchWidth = 120;
constexpr int kGifBenchHeight = 90;

// giflib takes a count other than the requested length as a failed write, so the full length is
// returned once the bytes are appended to the vector given to EGifOpen.
int gifBenchAppend(GifFileType* file, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

std::vector<uint8_t> gifBenchFile() {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, gifBenchAppend, &error);
    // Selects GIF89a, which the graphics control extensions below need; it must precede the screen
    // descriptor, since the version is written with it.
    EGifSetGifVersion(file, true);
    GifColorType colors[256];
    for (int i = 0; i < 256; ++i) {
        colors[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                     static_cast<GifByteType>(i / 2)};
    }
    ColorMapObject* map = GifMakeMapObject(256, colors);
    // giflib copies the colour map here, so ours can be freed straight after.
    EGifPutScreenDesc(file, kGifBenchWidth, kGifBenchHeight, 8, 0, map);
    GifFreeMapObject(map);
    uint32_t seed = 7;
    std::vector<GifPixelType> row(kGifBenchWidth);
    for (int frame = 0; frame < kGifBenchFrames; ++frame) {
        // Delays are in hundredths of a second: frames 0, 1 and 2 get 4, 8 and 12, then the cycle
        // repeats. The extension must be written before the image it applies to.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 4 + 4 * (frame % 3), NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(file, 0, 0, kGifBenchWidth, kGifBenchHeight, false, nullptr);
        for (int y = 0; y < kGifBenchHeight; ++y) {
            for (auto& pixel : row) {
                // The fixed seed gives the same noise on every run, and the sequence runs on
                // across frames so they differ. Bits 16 to 23 are used because the low bits of
                // such a generator repeat quickly; seed 7 gives a first pixel of 108.
                seed = seed * 1103515245u + 12345u;
                pixel = static_cast<GifPixelType>((seed >> 16) & 0xFF);
            }
            EGifPutLine(file, row.data(), kGifBenchWidth);
        }
    }
    // Closing writes the trailer through the callback, so the vector is complete only after this
    // call.
    if (EGifCloseFile(file, &error) != GIF_OK) {
        throw std::runtime_error("giflib could not write the benchmark's GIF");
    }
    return out;
}

const std::vector<uint8_t>& gifBenchBytes() {
    static const std::vector<uint8_t> bytes = gifBenchFile();
    return bytes;
}

struct GifBenchCursor {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

int gifBenchRead(GifFileType* file, GifByteType* into, int length) {
    auto* cursor = static_cast<GifBenchCursor*>(file->UserData);
    // The offset never passes the size, so the subtraction cannot wrap. With 10 bytes left and 256
    // asked for, 10 are copied and returned; at the end the count is 0.
    const size_t count = std::min(static_cast<size_t>(length), cursor->bytes->size() - cursor->at);
    std::memcpy(into, cursor->bytes->data() + cursor->at, count);
    cursor->at += count;
    return static_cast<int>(count);
}

void BM_GifImageOurs(benchmark::State& state) {
    const auto& bytes = gifBenchBytes();
    for (auto _ : state) {
        auto image = ZLVGifImage::gifImageWithData(bytes, "bench");
        if (!image || image->images().empty()) {
            state.SkipWithError("no animated image");
            break;
        }
        benchmark::DoNotOptimize(image);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_GifImageOurs);

void BM_GifImageSourceOurs(benchmark::State& state) {
    const auto& bytes = gifBenchBytes();
    for (auto _ : state) {
        auto source = ZLVImageSource::withData(bytes);
        benchmark::DoNotOptimize(source);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_GifImageSourceOurs);

void BM_GifSlurpGiflib(benchmark::State& state) {
    const auto& bytes = gifBenchBytes();
    for (auto _ : state) {
        GifBenchCursor cursor{&bytes, 0};
        int error = 0;
        GifFileType* file = DGifOpen(&cursor, gifBenchRead, &error);
        if (file == nullptr || DGifSlurp(file) != GIF_OK || file->ImageCount != kGifBenchFrames) {
            state.SkipWithError("giflib could not read the GIF");
            DGifCloseFile(file, &error);
            break;
        }
        benchmark::DoNotOptimize(file->SavedImages);
        // Closing frees the saved images, so they are used before it, and their release is timed
        // as the image's is in our loop.
        DGifCloseFile(file, &error);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_GifSlurpGiflib);

} // namespace
