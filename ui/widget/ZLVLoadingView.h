#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/views/ZLVView.h"

#include <memory>
#include <optional>
#include <string>

class ZLVLabel;
class ZLVSpinnerView;
class ZLVViewController;

// Covers a view controller's view while the map loads: a white card in the middle (at most 80 % of the
// view's width and height) with the spinner, a short progress text inside the spinner's ring and a
// title below it, over a grey see-through backdrop, or over plain white in full-screen style. The
// fonts (Quicksand) must be registered first. Main thread only.
class ZLVLoadingView : public ZLVView {
public:
    struct Config {
        std::string title;
        ZLVColor titleColor;
        std::string progress;
        ZLVColor progressColor;

        friend bool operator==(const Config&, const Config&) = default;
    };

    ZLVLoadingView();
    explicit ZLVLoadingView(ZLVRect frame);

    // Shows the texts of a config that differs from the previous one; none leaves the labels as they are.
    const std::optional<Config>& config() const { return _config; }
    void setConfig(std::optional<Config> config);
    // Restyles only when the value changes.
    bool fullScreen() const { return _fullScreen; }
    void setFullScreen(bool fullScreen);

    const std::shared_ptr<ZLVView>& containerView() const { return _containerView; }
    const std::shared_ptr<ZLVSpinnerView>& spinnerView() const { return _spinnerView; }
    const std::shared_ptr<ZLVLabel>& progressLabel() const { return _progressLabel; }
    const std::shared_ptr<ZLVLabel>& titleLabel() const { return _titleLabel; }

    // What the library adds to every view controller: a loading view attached to it for its life, made
    // and pinned to the controller's view edges (not the safe area) at the first show, its spinner
    // started, then given `fullScreen` and `config`. A loading view its owner took off the screen is
    // put back on the controller's view by the next show.
    static void showLoadingView(const std::shared_ptr<ZLVViewController>& controller, const Config& config,
                                bool fullScreen);
    // The loading view attached to `controller`, none before its first show. Both operations release
    // the loading views of controllers that are gone.
    static std::shared_ptr<ZLVLoadingView> loadingView(const std::shared_ptr<ZLVViewController>& controller);

private:
    void buildLayout();
    void applyStyle();
    void showConfig(const Config& config);
    void pinToControllerView(ZLVView& view);

    std::optional<Config> _config;
    bool _fullScreen = false;
    std::shared_ptr<ZLVView> _containerView;
    std::shared_ptr<ZLVSpinnerView> _spinnerView;
    std::shared_ptr<ZLVLabel> _progressLabel;
    std::shared_ptr<ZLVLabel> _titleLabel;
};
