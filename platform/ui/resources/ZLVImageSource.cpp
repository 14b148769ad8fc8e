/*
 * Turns the bytes of a PNG, JPEG or GIF into frames of straight RGBA pixels. withData picks the
 * decoder from the leading bytes, and each decoder checks the picture's size before it allocates
 * the pixel buffer. PNG and JPEG go through decodePng and decodeJpeg, whose library errors jump
 * back into the function, and withStill wraps the result as one frame. A GIF is read record by
 * record: extensions fill a GifControl, each image is drawn on one shared GifCanvas, and
 * nextGifFrame copies that canvas into a frame before it applies the disposal. Decoding state
 * lives on the caller's stack.
 */
#include "platform/ui/resources/ZLVImageSource.h"

#include "engine/core/__ZLVLogger.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

// After <csetjmp>: the decoders' C headers need the standard declarations first.
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

constexpr size_t kRgbaBytes = 4;

// The limit is inclusive: 4096 x 4096 is 16,777,216 pixels and passes, 4097 x 4096 is refused. The
// product is taken in 64 bits, so two 32-bit sides cannot wrap round to a small number and slip
// under it.
bool withinPixelLimit(uint64_t width, uint64_t height, const char* kind) {
    if (width * height > ZLVImageSource::kMaximumPixels) {
        ZLV_LOG_WARNING("A %s image of %llu x %llu pixels is larger than the %llu pixels read, refused", kind,
                        static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                        static_cast<unsigned long long>(ZLVImageSource::kMaximumPixels));
        return false;
    }
    return true;
}

// --- PNG ---------------------------------------------------------------------------------------------

struct PngReading {
    std::span<const uint8_t> data;
    size_t at = 0;
};

// libpng asks for an exact number of bytes and has no notion of a short read, so too few left is
// an error that abandons the decoding.
void pngRead(png_structp png, png_bytep into, size_t length) {
    auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    // `at` never passes the size, so the subtraction cannot wrap; adding length to `at` instead
    // could overflow.
    if (length > reading->data.size() - reading->at) {
        png_error(png, "the data ends");
    }
    std::memcpy(into, reading->data.data() + reading->at, length);
    reading->at += length;
}

// libpng's own handlers print; a damaged file is an ordinary answer here.
void pngError(png_structp png, png_const_charp) {
    // libpng requires that its error handler does not return. The jump lands on the setjmp in
    // decodePng, which frees both structs.
    png_longjmp(png, 1);
}
// A warning does not stop libpng, so decoding goes on.
void pngWarning(png_structp, png_const_charp) {}

// The whole picture as straight RGBA into `pixels`; the size into width and height. Every object with a
// destructor lives in the caller: the decoder's errors jump back here past no C++ frame.
bool decodePng(PngReading& reading, std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows,
               uint32_t& width, uint32_t& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Any libpng error raised further down returns here with a nonzero value. Neither pointer is
    // changed between this point and such a jump, so both still hold what has to be freed.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reading, pngRead);
    // Ancillary chunks (compressed texts and profiles) may not inflate past this.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (!withinPixelLimit(width, height, "PNG")) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Read before the transformations are set: the choices below depend on how the file stores its
    // samples, not on what comes out.
    const png_byte colorType = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png); // palettes, grey below 8 bits and transparency chunks to samples
    png_set_strip_16(png);
    // A palette image has the colour bit set and is already expanded to RGB, so this is for grey
    // alone. Grey of 16 bits, for example, becomes 8 bits, then three equal samples, then gets the
    // opaque alpha below.
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    // png_set_expand turns a transparency chunk into an alpha channel; adding a filler as well
    // would give five samples a pixel. Only a picture with neither gets a constant 0xFF.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Applies the transformations requested above to the info struct, so they must all be set
    // before it; the row size checked next is the transformed one.
    png_read_update_info(png, info);
    // libpng writes whole rows through bare pointers without knowing the buffer's size. Rows of
    // any other length than width × 4 would overrun it.
    if (png_get_rowbytes(png, info) != size_t{width} * kRgbaBytes) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    pixels.assign(size_t{width} * height * kRgbaBytes, 0);
    rows.resize(height);
    for (uint32_t y = 0; y < height; ++y) {
        // The row pointers lead into `pixels`, which must not be resized until png_read_image is
        // done.
        rows[y] = pixels.data() + size_t{y} * width * kRgbaBytes;
    }
    // The chunks after the picture are not read: a file cut after its image data still shows.
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// --- JPEG --------------------------------------------------------------------------------------------

struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to the manager, and jpegError casts
    // it to the whole struct to reach `jump`.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// error_exit must not return to libjpeg, which would carry on in a broken state. The jump ends in
// decodeJpeg, which destroys the decompressor.
void jpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}
// Warnings (data that ends early, a damaged segment) leave what the decoder makes of the rest.
void jpegMessage(j_common_ptr, int) {}

// libjpeg calls this while it works, also while it takes in the scans of a progressive file, so
// the count is stopped midway: scan 500 passes, scan 501 leaves through jpegError.
void jpegProgress(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > ZLVImageSource::kMaximumJpegScans) {
        ZLV_LOG_WARNING("A JPEG image of more than %d scans is refused", ZLVImageSource::kMaximumJpegScans);
        jpegError(info);
    }
}

// Adobe's CMYK is written inverted: each sample is 255 less the ink.
void cmykToRgba(uint8_t* row, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x) {
        uint8_t* pixel = row + size_t{x} * kRgbaBytes;
        // Kept aside because the alpha value overwrites this byte at the end.
        const unsigned black = pixel[3];
        for (int channel = 0; channel < 3; ++channel) {
            pixel[channel] = static_cast<uint8_t>((pixel[channel] * black + 127) / 255);
        }
        pixel[3] = 0xFF;
    }
}

// `errors` and `info` belong to the caller and `pixels` too, so a jump out of libjpeg skips no
// destructor. Each way out destroys the decompressor.
bool decodeJpeg(std::span<const uint8_t> data, JpegErrors& errors, jpeg_decompress_struct& info,
                std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height) {
    // The error manager and the jump target have to be in place before jpeg_create_decompress,
    // which can itself report an error.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegError;
    errors.manager.emit_message = jpegMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegProgress;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Set after the creation, which clears the struct except for its error manager and client
    // data; set earlier, the scan limit would be lost.
    info.progress = &progress;
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    width = info.image_width;
    height = info.image_height;
    if (!withinPixelLimit(width, height, "JPEG")) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg can turn YCCK into CMYK but neither into RGB, so these two come out as CMYK and
    // cmykToRgba finishes each row. For the others JCS_EXT_RGBA delivers four bytes with an opaque
    // alpha.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The rows below are placed by the header's width and four bytes a pixel, so output of any
    // other shape must not reach the buffer.
    if (info.output_components != 4 || info.output_width != width || info.output_height != height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Zeroed, so rows that are never delivered stay transparent.
    pixels.assign(size_t{width} * height * kRgbaBytes, 0);
    while (info.output_scanline < height) {
        // output_scanline is advanced by jpeg_read_scanlines, so the address is worked out afresh
        // before each call.
        JSAMPROW row = pixels.data() + size_t{info.output_scanline} * width * kRgbaBytes;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            break;
        }
        if (cmyk) {
            cmykToRgba(row, width);
        }
    }
    jpeg_destroy_decompress(&info);
    return true;
}

// --- GIF ---------------------------------------------------------------------------------------------

struct GifCursor {
    std::span<const uint8_t> data;
    size_t at = 0;
};

// A read past the end returns fewer bytes than asked, down to 0, which giflib takes as a read
// error; the record loop then stops with the frames it has.
int gifRead(GifFileType* file, GifByteType* into, int length) {
    auto* cursor = static_cast<GifCursor*>(file->UserData);
    const size_t count = std::min(static_cast<size_t>(length), cursor->data.size() - cursor->at);
    std::memcpy(into, cursor->data.data() + cursor->at, count);
    cursor->at += count;
    return static_cast<int>(count);
}

struct GifCloser {
    // unique_ptr calls this only for a handle that is not null. The close error is ignored, as the
    // frames hold their own pixels by then.
    void operator()(GifFileType* file) const {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

ZLVImageSource::Disposal gifDisposal(int mode) {
    switch (mode) {
    case DISPOSE_DO_NOT:
        return ZLVImageSource::Disposal::none;
    case DISPOSE_BACKGROUND:
        return ZLVImageSource::Disposal::background;
    case DISPOSE_PREVIOUS:
        return ZLVImageSource::Disposal::previous;
    // Covers 0 as well as values giflib has no name for. nextGifFrame then leaves the canvas as
    // drawn, just as for `none`.
    default:
        return ZLVImageSource::Disposal::unspecified;
    }
}

// The screen a GIF's images are drawn on, each image's pixels over what the images before left.
class GifCanvas {
public:
    // Starts wholly transparent; the background colour a GIF may name is not used.
    GifCanvas(uint32_t width, uint32_t height)
        : _width(width), _height(height), _pixels(size_t{width} * height * kRgbaBytes, 0) {}

    // One row of an image's colour indexes at (left, top); indexes of no colour and the transparent one
    // leave the canvas as it was, and what falls outside the screen is cut.
    void drawRow(const std::vector<GifPixelType>& row, uint32_t left, uint32_t top, const ColorMapObject& map,
                 int transparent) {
        if (top >= _height) {
            return;
        }
        // An image may reach past the right edge of the screen: at left 90 on a screen 100 wide, a
        // row of 20 draws its first 10 pixels.
        for (size_t x = 0; x < row.size() && left + x < _width; ++x) {
            const int index = row[x];
            // The second test also keeps an index beyond a short colour table from reading outside
            // it.
            if (index == transparent || index >= map.ColorCount) {
                continue;
            }
            uint8_t* pixel = _pixels.data() + (size_t{top} * _width + left + x) * kRgbaBytes;
            const GifColorType& color = map.Colors[index];
            pixel[0] = color.Red;
            pixel[1] = color.Green;
            pixel[2] = color.Blue;
            pixel[3] = 0xFF;
        }
    }
    // The area back to transparent, as the "background" disposal asks.
    void clear(uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
        for (uint32_t y = top; y < top + height && y < _height; ++y) {
            if (left >= _width) {
                return;
            }
            // The check on `left` above keeps this subtraction from wrapping. The width is cut to
            // the screen, as drawRow cuts its pixels.
            const size_t count = std::min(width, _width - left);
            std::memset(_pixels.data() + (size_t{y} * _width + left) * kRgbaBytes, 0, count * kRgbaBytes);
        }
    }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // Takes over the buffer instead of copying it; it has to be a copy made earlier by pixels(),
    // so that its size still fits the screen.
    void restore(std::vector<uint8_t> pixels) { _pixels = std::move(pixels); }

private:
    uint32_t _width;
    uint32_t _height;
    std::vector<uint8_t> _pixels;
};

// What a graphic control block says about the image that follows. It outlives the record it was
// read from, until nextGifFrame uses it and resets it.
struct GifControl {
    std::optional<uint16_t> delayCentiseconds;
    ZLVImageSource::Disposal disposal = ZLVImageSource::Disposal::unspecified;
    // A value outside 0 to 255, so without a control block no index counts as transparent.
    int transparent = NO_TRANSPARENT_COLOR;
};

// Reads past an extension's data sub-blocks; the graphic control block's values into `control`.
bool readGifExtension(GifFileType* gif, GifControl& control) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return false;
    }
    // The first byte of a block is its length and the data follows it. When giflib does not accept
    // the block, `control` keeps its values.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
            control.delayCentiseconds = static_cast<uint16_t>(gcb.DelayTime);
            control.disposal = gifDisposal(gcb.DisposalMode);
            control.transparent = gcb.TransparentColor;
        }
    }
    // Runs for every kind of extension: the sub-blocks must be used up to the terminator, or the
    // next record type would be read from the middle of them.
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

// Decodes the image whose descriptor was just read onto the canvas; false when its pixels cannot be read.
bool drawGifImage(GifFileType* gif, GifCanvas& canvas, const GifControl& control) {
    const GifImageDesc& image = gif->Image;
    // An image's own colour table goes before the one shared by the whole file; with neither, its
    // indexes mean nothing.
    const ColorMapObject* map = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
    if (map == nullptr || image.Width <= 0 || image.Height <= 0 || image.Left < 0 || image.Top < 0) {
        return false;
    }
    std::vector<GifPixelType> row(static_cast<size_t>(image.Width));
    const auto drawPass = [&](int first, int step) {
        for (int y = first; y < image.Height; y += step) {
            if (DGifGetLine(gif, row.data(), image.Width) == GIF_ERROR) {
                return false;
            }
            canvas.drawRow(row, static_cast<uint32_t>(image.Left), static_cast<uint32_t>(image.Top + y), *map,
                           control.transparent);
        }
        return true;
    };
    if (!image.Interlace) {
        return drawPass(0, 1);
    }
    // The four passes of an interlaced image: every 8th row from 0, every 8th from 4, every 4th from 2,
    // every 2nd from 1.
    return drawPass(0, 8) && drawPass(4, 8) && drawPass(2, 4) && drawPass(1, 2);
}

// No value means reading stops here. `refused` tells the two reasons apart: left false, the
// earlier frames are kept; set, the whole file is given up.
std::optional<ZLVImageSource::Frame> nextGifFrame(GifFileType* gif, GifCanvas& canvas, GifControl& control,
                                                  double scale, bool& refused, size_t frameCount) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
        return std::nullopt;
    }
    const GifImageDesc& image = gif->Image;
    const uint64_t screen =
        uint64_t{static_cast<uint32_t>(gif->SWidth)} * static_cast<uint32_t>(gif->SHeight);
    // Counts the frame about to be made, before its pixels are decoded. Each frame costs a full
    // screen however small its image: a 4096 x 4096 screen allows 4 frames, and the fifth refuses
    // the file.
    if (frameCount + 1 > ZLVImageSource::kMaximumFrames ||
        (frameCount + 1) * screen > ZLVImageSource::kMaximumAnimationPixels) {
        ZLV_LOG_WARNING("A GIF of more than %zu frames or %llu pixels over its frames is refused",
                        ZLVImageSource::kMaximumFrames,
                        static_cast<unsigned long long>(ZLVImageSource::kMaximumAnimationPixels));
        refused = true;
        return std::nullopt;
    }
    // An image may be larger than the screen, so it is measured on its own. Negative sides count
    // as 0 here, since a cast would make them huge, and drawGifImage rejects them.
    if (!withinPixelLimit(static_cast<uint64_t>(std::max(image.Width, 0)),
                          static_cast<uint64_t>(std::max(image.Height, 0)), "GIF frame")) {
        refused = true;
        return std::nullopt;
    }
    std::vector<uint8_t> before;
    // Saved before drawing, and only when needed, as it copies the whole screen.
    if (control.disposal == ZLVImageSource::Disposal::previous) {
        before = canvas.pixels();
    }
    // A failure may leave the canvas half drawn. That shows nowhere: the loop in withData ends,
    // and earlier frames have their own copies.
    if (!drawGifImage(gif, canvas, control)) {
        return std::nullopt;
    }
    ZLVImageSource::Frame frame;
    frame.image =
        ZLVImage::imageWithPixels(static_cast<uint32_t>(gif->SWidth), static_cast<uint32_t>(gif->SHeight),
                                  canvas.pixels(), scale, ZLVImage::Format::gif);
    frame.delayCentiseconds = control.delayCentiseconds;
    frame.disposal = control.disposal;
    // Comes after the frame has taken its copy: the disposal shapes what the next image is drawn
    // over, not this frame.
    if (control.disposal == ZLVImageSource::Disposal::background) {
        canvas.clear(static_cast<uint32_t>(image.Left), static_cast<uint32_t>(image.Top),
                     static_cast<uint32_t>(image.Width), static_cast<uint32_t>(image.Height));
    } else if (control.disposal == ZLVImageSource::Disposal::previous) {
        canvas.restore(std::move(before));
    }
    // A control block applies to the one image after it.
    control = GifControl{};
    return frame;
}

} // namespace

// Needs _width and _height set already, as they give the pixels their shape. It moves this source
// into the result, so the caller must not use it afterwards.
ZLVImageSource ZLVImageSource::withStill(ZLVImage::Format format, std::vector<uint8_t> pixels, double scale) {
    _format = format;
    _frames.push_back({ZLVImage::imageWithPixels(_width, _height, std::move(pixels), scale, format),
                       std::nullopt, Disposal::unspecified});
    return std::move(*this);
}

std::optional<ZLVImageSource> ZLVImageSource::withData(std::span<const uint8_t> data, double scale) {
    // Zero, negative and NaN scales all fail the comparison and become 1, so the size in points is
    // never divided by them.
    const double pointScale = scale > 0.0 ? scale : 1.0;
    ZLVImageSource source;
    if (data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0) {
        PngReading reading{data};
        std::vector<uint8_t> pixels;
        std::vector<png_bytep> rows;
        if (!decodePng(reading, pixels, rows, source._width, source._height)) {
            return std::nullopt;
        }
        return source.withStill(ZLVImage::Format::png, std::move(pixels), pointScale);
    }
    // The length is tested before the bytes, so empty or tiny data falls through to the GIF test
    // and is turned down there.
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        JpegErrors errors{};
        jpeg_decompress_struct info{};
        std::vector<uint8_t> pixels;
        if (!decodeJpeg(data, errors, info, pixels, source._width, source._height)) {
            return std::nullopt;
        }
        return source.withStill(ZLVImage::Format::jpeg, std::move(pixels), pointScale);
    }
    if (data.size() < 6 ||
        (std::memcmp(data.data(), "GIF87a", 6) != 0 && std::memcmp(data.data(), "GIF89a", 6) != 0)) {
        return std::nullopt;
    }
    GifCursor cursor{data};
    int error = 0;
    // The handle closes on every return below. `cursor` is declared first and so outlives the
    // handle that reads through it.
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&cursor, gifRead, &error));
    if (!gif || gif->SWidth <= 0 || gif->SHeight <= 0) {
        return std::nullopt;
    }
    source._width = static_cast<uint32_t>(gif->SWidth);
    source._height = static_cast<uint32_t>(gif->SHeight);
    if (!withinPixelLimit(source._width, source._height, "GIF")) {
        return std::nullopt;
    }
    source._format = ZLVImage::Format::gif;
    GifCanvas canvas(source._width, source._height);
    GifControl control;
    bool refused = false;
    // The canvas and `control` carry over from one record to the next. An unreadable record or the
    // trailer ends the loop without discarding the frames collected.
    for (bool reading = true; reading;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            break;
        }
        switch (type) {
        case EXTENSION_RECORD_TYPE:
            reading = readGifExtension(gif.get(), control);
            break;
        case IMAGE_DESC_RECORD_TYPE: {
            auto frame = nextGifFrame(gif.get(), canvas, control, pointScale, refused, source._frames.size());
            if (frame) {
                source._frames.push_back(std::move(*frame));
            }
            reading = frame.has_value();
            break;
        }
        default: // the trailer, or a record of no known kind
            reading = false;
            break;
        }
    }
    // A limit passed at a late frame throws away the frames before it too, unlike damage.
    if (refused || source._frames.empty()) {
        return std::nullopt;
    }
    return source;
}
