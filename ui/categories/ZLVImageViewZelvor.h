#pragma once

#include "platform/map/ZLVMapHttpResourceLoader.h"

#include <cstddef>
#include <memory>
#include <string>

class ZLVImage;
class ZLVImageView;

// What the library adds to the platform's image view: an image fetched from an address (the icons and
// pictures of the content).
//
// The fetch is one HTTP GET by the image loader (by default ZLVMapHttpResourceLoader: https to any
// host, plain http only to a loopback host, so "file:", "ftp:" and the like are refused without a
// connection; no redirects; kTimeoutSeconds for the whole exchange; at most kMaximumBytes), run on the
// main loop's global queue, never on the main thread. Nothing is cached. Every change to the view is
// made on the main thread (ZLVDispatchAsyncOnMainQueue); the fetch keeps the view alive until it ends.
//
// A failed fetch, or bytes that are no image, write the error line "Error,<why>" and leave the
// placeholder (or, for the spinner variant, an empty view on white). Both operations are meant for the
// main thread: called elsewhere they write "Should be called on main thread" and go on, their view
// changes moved to the main thread.
class ZLVImageViewZelvor {
public:
    static constexpr double kTimeoutSeconds = 30.0;
    static constexpr size_t kMaximumBytes = 8u << 20;

    // Shows `placeholder` at once, then the fetched image.
    static void setImageFromUrlString(const std::shared_ptr<ZLVImageView>& imageView,
                                      const std::string& address, std::shared_ptr<ZLVImage> placeholder);
    // Shows a light grey background with a large white activity indicator in the middle while the fetch
    // runs; at its end the background turns white and the indicator goes.
    static void setImageFromUrlString(const std::shared_ptr<ZLVImageView>& imageView,
                                      const std::string& address);

    // The default loader's options: kTimeoutSeconds, kMaximumBytes, the system's trust store.
    static ZLVMapHttpResourceLoader::Options defaultLoaderOptions();
    // The loader of every later fetch; none restores the default. For tests (a loopback server's
    // certificate authority) and applications with a transport of their own.
    static void setImageLoader(std::shared_ptr<ZLVMapResourceLoader> loader);

    ZLVImageViewZelvor() = delete;
};
