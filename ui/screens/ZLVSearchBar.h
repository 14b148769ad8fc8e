#pragma once

#include "platform/ui/views/ZLVView.h"

#include <memory>

class ZLVButton;
class ZLVLayoutConstraint;
class ZLVSpinnerView;
class ZLVTextField;

// The search field at the top of the search screen, 48 points high: a white rounded box (containerView)
// 10 points below the bar's top and 16 from its leading edge, holding the text field and, at its
// trailing end, the search icon (searchButton) or, while a search is pending, a spinning indicator in
// its place; beside the box a cancel button that collapses the search, transparent until shown. A tap
// anywhere on the bar, also outside the box, puts the keyboard focus in the text field.
//
// The box's trailing edge is 16 points before the bar's (containerTrailingConstraint, constant −16),
// or 72 while the cancel button shows, leaving it room. The search screen moves between the two inside
// a 0.2-second animation. The images and the fonts come from the view assets (the fonts must be
// registered first). Main thread only.
class ZLVSearchBar : public ZLVView {
public:
    static constexpr double kHeight = 48.0;
    static constexpr double kTrailingInset = 16.0;
    static constexpr double kTrailingInsetWithCancelButton = 72.0;

    ZLVSearchBar();
    explicit ZLVSearchBar(ZLVRect frame);

    const std::shared_ptr<ZLVTextField>& textField() const { return _textField; }
    const std::shared_ptr<ZLVButton>& cancelButton() const { return _cancelButton; }
    const std::shared_ptr<ZLVView>& containerView() const { return _containerView; }
    const std::shared_ptr<ZLVButton>& searchButton() const { return _searchButton; }
    // The waiting indicator between startSpinner and stopSpinner, else none.
    const std::shared_ptr<ZLVSpinnerView>& spinnerView() const { return _spinnerView; }
    const std::shared_ptr<ZLVLayoutConstraint>& containerTrailingConstraint() const {
        return _containerTrailingConstraint;
    }

    // The tap on the bar: the text field becomes first responder unless it is already.
    void searchBarTapped();
    void showCancelButton();
    void hideCancelButton();
    // The search icon gives way to one spinning indicator (made when there is none in the box).
    void startSpinner();
    // The indicator goes and the icon shows again.
    void stopSpinner();

private:
    void setUpBar();
    void setUpContainer();
    void setUpSearchButton();
    void setUpCancelButton();
    void setUpTextField();

    const std::shared_ptr<ZLVTextField> _textField;
    const std::shared_ptr<ZLVButton> _cancelButton;
    const std::shared_ptr<ZLVView> _containerView;
    const std::shared_ptr<ZLVButton> _searchButton;
    std::shared_ptr<ZLVSpinnerView> _spinnerView;
    std::shared_ptr<ZLVLayoutConstraint> _containerTrailingConstraint;
};
