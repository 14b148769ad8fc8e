/*
 * Builds the popup's card when its view loads and carries out its two buttons. Each button's
 * handler holds the popup weakly and calls activate or cancel, which both close it through its
 * presenter. Activate goes further: once the dismissal has completed, the camera permission flow
 * runs with presentARScreen as its callback, which looks up the visible controller at that moment.
 * That order matters, because the popup must be gone before a host for the AR screen is searched
 * for.
 */
#include "ar/view/ZLVARWelcomeViewController.h"

#include "ar/view/ZLVARCameraPermissionFlow.h"
#include "ar/view/ZLVARViewController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/views/ZLVApplication.h"
#include "platform/ui/views/ZLVView.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/categories/ZLVWindowZelvor.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVStrings.h"

namespace {

constexpr const char* kFont = "Quicksand-Regular";

// Text that does not parse as a colour gives black, so callers need no error path.
ZLVColor hexColor(const char* hex) {
    return ZLVColorZelvor::colorWithHexString(hex).value_or(ZLVColor::black());
}

// Falls back to the system font at the same size when the named font cannot be found, so the text
// still shows.
ZLVFont popupFont(double size) {
    return ZLVFont::fontWithName(kFont, size).value_or(ZLVFont::systemFontOfSize(size));
}

std::shared_ptr<ZLVLabel> centredLabel(const char* key, double fontSize, const char* colour) {
    auto label = std::make_shared<ZLVLabel>();
    label->setText(ZLVStrings::stringForKey(key));
    label->setFont(popupFont(fontSize));
    label->setTextColor(hexColor(colour));
    label->setTextAlignment(ZLVTextAlignment::center);
    // Zero lifts the limit on lines, so longer translations wrap instead of being cut to one line.
    label->setNumberOfLines(0);
    return label;
}

// Presents a new AR screen full screen over what the user sees; nothing without a key window.
void presentARScreen() {
    const auto window = ZLVApplication::shared().keyWindow();
    const auto host = window ? ZLVWindowZelvor::zlv_visibleViewController(*window) : nullptr;
    if (!host) {
        return;
    }
    auto screen = std::make_shared<ZLVARViewController>();
    screen->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    host->presentViewController(std::move(screen), true);
}

} // namespace

ZLVARWelcomeViewController::ZLVARWelcomeViewController()
    : _closeButton(std::make_shared<ZLVButton>(ZLVButton::ButtonType::custom)) {
    // Set at construction because the style has to be in place before anyone presents the popup.
    setModalPresentationStyle(ZLVModalPresentationStyle::overCurrentContext);
}

void ZLVARWelcomeViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    // Must come before the labels are built, since popupFont looks the font up by name.
    ZLVFontRegistration::registerScreenFonts();
    const auto root = view();
    root->setBackgroundColor(ZLVColor{0.0, 0.0, 0.0, 0.1});

    auto card = std::make_shared<ZLVView>();
    card->setBackgroundColor(ZLVColor::white());
    card->layer()->setCornerRadius(16.0);
    // Each view joins its parent before its constraints are added, because they refer to the
    // superview or to a sibling already in it.
    root->addSubview(card);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*card, 291.0);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*card, 392.0);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*card, 0.0);
    ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*card, 0.0);

    auto picture = std::make_shared<ZLVImageView>(ZLVImageZelvor::zlv_imageNamed("ar-unlocked"));
    card->addSubview(picture);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*picture, 197.0);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*picture, 119.0);
    ZLVViewZelvor::zlv_addTopConstraintToSuperviewWithConstant(*picture, 21.0, false);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*picture, 0.0);

    _closeButton->setIsAccessibilityElement(true);
    _closeButton->setAccessibilityLabel(kCloseButtonLabel);
    // The popup owns its buttons and they own these handlers, so a strong pointer here would form
    // a cycle and keep the popup alive. The popup must be owned by a shared_ptr; otherwise this
    // stays empty and taps do nothing.
    const std::weak_ptr<ZLVResponder> weakSelf = weak_from_this();
    _closeButton->addTarget(
        this,
        [weakSelf](ZLVControl&) {
            if (const auto self = weakSelf.lock()) {
                // The cast down from ZLVResponder is valid because the pointer was taken from this
                // very object.
                std::static_pointer_cast<ZLVARWelcomeViewController>(self)->cancel();
            }
        },
        ZLVControl::Events::touchUpInside);
    card->addSubview(_closeButton);
    // The touch area is 48 points square in the card's corner, while the mark drawn over it is
    // only 16. The mark's inset of 16 centres it: 16 + 16 + 16 = 48.
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*_closeButton, 48.0);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*_closeButton, 48.0);
    ZLVViewZelvor::zlv_addTopConstraintToSuperviewWithConstant(*_closeButton, 0.0, false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*_closeButton, 0.0, false);

    // Takes no touches, so a tap on the mark reaches the button beneath.
    auto closeMark = std::make_shared<ZLVImageView>(ZLVImageZelvor::zlv_imageNamed("ar-close-dark"));
    closeMark->setUserInteractionEnabled(false);
    card->addSubview(closeMark);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*closeMark, 16.0);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*closeMark, 16.0);
    ZLVViewZelvor::zlv_addTopConstraintToSuperviewWithConstant(*closeMark, 16.0, false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*closeMark, 16.0, false);

    auto title = centredLabel("You have just unlocked AR Navigation", 24.0, "0B379D");
    card->addSubview(title);
    // The texts hang in a chain below the picture, which ends at 21 + 119 = 140, so the title
    // starts at 160. The message follows the title's bottom edge and moves down when the title
    // wraps onto more lines.
    ZLVViewZelvor::zlv_addTopConstraintToView(*title, picture.get(), ZLVLayoutAttribute::bottom, 20.0);
    ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(*title, 15.0, false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*title, 15.0, false);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*title, 0.0);

    auto message =
        centredLabel("You can now enjoy your navigation experience in a new dimension", 16.0, "2E3138");
    card->addSubview(message);
    ZLVViewZelvor::zlv_addTopConstraintToView(*message, title.get(), ZLVLayoutAttribute::bottom, 10.0);
    ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(*message, 30.0, false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*message, 30.0, false);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*message, 0.0);

    auto activateButton = std::make_shared<ZLVButton>(ZLVButton::ButtonType::custom);
    activateButton->setTitle(ZLVStrings::stringForKey("Activate"), ZLVControl::State::normal);
    activateButton->titleLabel().setFont(popupFont(16.0));
    activateButton->setTitleColor(ZLVColor::white(), ZLVControl::State::normal);
    activateButton->setBackgroundColor(hexColor("00B46C"));
    activateButton->layer()->setCornerRadius(8.0);
    activateButton->addTarget(
        this,
        [weakSelf](ZLVControl&) {
            if (const auto self = weakSelf.lock()) {
                std::static_pointer_cast<ZLVARWelcomeViewController>(self)->activate();
            }
        },
        ZLVControl::Events::touchUpInside);
    card->addSubview(activateButton);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*activateButton, 146.0);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*activateButton, 48.0);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*activateButton, 0.0);
    // Pinned to the card's bottom, not to the message, so the button keeps its place whatever the
    // text length: its top is at 392 - 28 - 48 = 316.
    ZLVViewZelvor::zlv_addBottomConstraintToSuperviewWithConstant(*activateButton, 28.0, false);
}

void ZLVARWelcomeViewController::activate() {
    ZLVViewController* presenter = presentingViewController();
    if (presenter == nullptr) {
        return;
    }
    // The completion captures nothing, so it does not depend on the popup still existing. Without
    // a presenter the method has already returned, and the camera flow is not started either.
    presenter->dismissViewControllerAnimated(false, [] { ZLVARCameraPermissionFlow::run(presentARScreen); });
}

void ZLVARWelcomeViewController::cancel() {
    // Closes without a completion, so cancelling never reaches the camera permission flow.
    if (ZLVViewController* presenter = presentingViewController()) {
        presenter->dismissViewControllerAnimated(false);
    }
}
