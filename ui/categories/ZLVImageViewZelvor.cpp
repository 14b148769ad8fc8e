/*
 * Loads images for views by moving between two threads. A public call queues a block on the main
 * thread; that block prepares the view and starts the fetch, the fetch runs on the global queue,
 * and its completion returns to the main thread to update the view. The loader is the one piece of
 * shared state, guarded by a mutex and built when first needed.
 */
#include "ui/categories/ZLVImageViewZelvor.h"

#include "api/ZLVLogger.h"
#include "api/ZLVMainQueueDispatch.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controls/ZLVActivityIndicatorView.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/resources/ZLVImage.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex& loaderMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared pointer itself, so a caller must hold loaderMutex() for as
// long as it reads or writes through it.
std::shared_ptr<ZLVMapResourceLoader>& chosenLoader() {
    static std::shared_ptr<ZLVMapResourceLoader> loader; // guarded by loaderMutex()
    return loader;
}

// Returns its own shared pointer, so the lock is not held during a fetch, and a loader replaced
// meanwhile lives on until the jobs using it are gone.
std::shared_ptr<ZLVMapResourceLoader> currentLoader() {
    std::lock_guard lock(loaderMutex());
    if (!chosenLoader()) {
        chosenLoader() =
            std::make_shared<ZLVMapHttpResourceLoader>(ZLVImageViewZelvor::defaultLoaderOptions());
    }
    return chosenLoader();
}

void checkMainThread() {
    const auto loop = ZLVMainLoop::installed();
    if (!loop || !loop->isMainThread()) {
        ZLV_PUBLIC_LOG_ERROR("Should be called on main thread");
    }
}

// Fetches `address` off the main thread, then hands the image (none on failure, with the error line)
// to `done` on the main thread.
void fetchImage(const std::string& address, std::function<void(std::shared_ptr<ZLVImage>)> done) {
    // The loader is captured when the job is made, so a later setImageLoader does not change a
    // fetch already queued.
    auto job = [loader = currentLoader(), address, done = std::move(done)] {
        const auto result = loader->fetch(address);
        std::shared_ptr<ZLVImage> image;
        if (!result.ok) {
            ZLV_PUBLIC_LOG_ERROR("Error,%@", result.error);
        } else {
            image = ZLVImage::imageWithData(std::vector<uint8_t>(result.data.begin(), result.data.end()));
            if (!image) {
                ZLV_PUBLIC_LOG_ERROR("Error,%@", "the data at the address is no image");
            }
        }
        // Runs after a failed fetch too, with a null image, so that the completion can still tidy
        // up the view.
        ZLVDispatchAsyncOnMainQueue([done, image] { done(image); });
    };
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_PUBLIC_LOG_ERROR("Error,%@", "no main loop to show the image on");
        return;
    }
    loop->globalQueue()->dispatch(std::move(job));
}

} // namespace

void ZLVImageViewZelvor::setImageFromUrlString(const std::shared_ptr<ZLVImageView>& imageView,
                                               const std::string& address,
                                               std::shared_ptr<ZLVImage> placeholder) {
    checkMainThread();
    if (!imageView) {
        return;
    }
    // The placeholder is set before the fetch starts, within one block, so it cannot overwrite the
    // image that this fetch delivers.
    ZLVDispatchAsyncOnMainQueue([imageView, address, placeholder = std::move(placeholder)] {
        imageView->setImage(placeholder);
        fetchImage(address, [imageView](std::shared_ptr<ZLVImage> image) {
            if (image) {
                imageView->setImage(std::move(image));
            }
        });
    });
}

void ZLVImageViewZelvor::setImageFromUrlString(const std::shared_ptr<ZLVImageView>& imageView,
                                               const std::string& address) {
    checkMainThread();
    if (!imageView) {
        return;
    }
    ZLVDispatchAsyncOnMainQueue([imageView, address] {
        imageView->setBackgroundColor(ZLVColor::colorWithWhite(2.0 / 3.0, 1.0));
        auto indicator =
            std::make_shared<ZLVActivityIndicatorView>(ZLVActivityIndicatorView::Style::whiteLarge);
        const ZLVRect bounds = imageView->bounds();
        indicator->setCenter({bounds.midX(), bounds.midY()});
        imageView->addSubview(indicator);
        indicator->startAnimating();
        // Capturing the indicator ties this completion to the one its own call added; a second
        // call on the same view adds and removes another.
        fetchImage(address, [imageView, indicator](std::shared_ptr<ZLVImage> image) {
            if (image) {
                imageView->setImage(std::move(image));
            }
            // These steps stand outside the check on the image, so a failed fetch clears the
            // spinner as well.
            imageView->setBackgroundColor(ZLVColor::white());
            indicator->stopAnimating();
            indicator->removeFromSuperview();
        });
    });
}

ZLVMapHttpResourceLoader::Options ZLVImageViewZelvor::defaultLoaderOptions() {
    ZLVMapHttpResourceLoader::Options options;
    options.timeoutSeconds = kTimeoutSeconds;
    options.maximumBytes = kMaximumBytes;
    return options;
}

void ZLVImageViewZelvor::setImageLoader(std::shared_ptr<ZLVMapResourceLoader> loader) {
    std::lock_guard lock(loaderMutex());
    // After a null loader is stored, the next currentLoader() call builds the default again. The
    // previous loader is released here, under the lock, unless something else still holds it.
    chosenLoader() = std::move(loader);
}
