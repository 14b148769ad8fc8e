#pragma once

#include "platform/ui/views/ZLVView.h"

// The platform's activity indicator: a spinning wheel, shown while it animates and (by default) hidden
// when it stops. Nothing spins here; the state is kept for tests and dumps. Its size follows its style:
// 37 points square for the large style, 20 for the others. Does not take touches. Main thread only.
class ZLVActivityIndicatorView : public ZLVView {
public:
    // The platform's raw values.
    enum class Style { whiteLarge = 0, white = 1, gray = 2 };

    explicit ZLVActivityIndicatorView(Style style = Style::white);

    Style style() const { return _style; }
    bool isAnimating() const { return _animating; }
    void startAnimating();
    void stopAnimating();
    bool hidesWhenStopped() const { return _hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    ZLVSize intrinsicContentSize() const override;

protected:
    // animating or stopped
    std::string dumpAttributes() const override { return _animating ? "animating" : "stopped"; }

private:
    Style _style;
    bool _animating = false;
    bool _hidesWhenStopped = true;
};
