/*
 * Builds the details of a point of interest as a chain of views and answers the drawer's questions
 * about their height. viewDidLoad runs the layout steps in a fixed order, and _bottomView links
 * them: the steps that place a part move it on, the description hangs from it, and
 * drawerContentHeight measures to it. The texts and the image are filled in after the layout. Taps
 * in the header view arrive as delegate calls and leave through send as events for the listeners.
 */
#include "ui/screens/ZLVPoiDetailViewController.h"

#include "api/ZLVLogger.h"
#include "api/ZLVMainQueueDispatch.h"
#include "api/model/ZLVPoi.h"
#include "engine/backend/ZLVBackendAddress.h"
#include "platform/device/ZLVDevice.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "ui/categories/ZLVImageViewZelvor.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVScreenStyle.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

#include <string>
#include <utility>

namespace {

// The address for log lines: without its query or fragment, which may carry a token.
std::string shownAddress(const std::string& address) {
    // Cuts at whichever mark comes first, so "a.png?k=1#x" becomes "a.png". With neither mark the
    // search gives npos and substr keeps the whole string.
    return address.substr(0, address.find_first_of("?#"));
}

} // namespace

ZLVPoiDetailViewController::ZLVPoiDetailViewController(
    std::shared_ptr<ZLVPoi> poi, ZLVPoiLocationDetailsActionButtonStyle actionButtonStyle,
    bool isActionButtonVisible)
    : _poi(std::move(poi)),
      _locationDetailsView(std::make_shared<ZLVPoiLocationDetailsView>(isActionButtonVisible)),
      _actionButtonStyle(actionButtonStyle), _isActionButtonVisible(isActionButtonVisible),
      _detailsScrollView(std::make_shared<ZLVScrollView>()),
      _detailsSeparatorLine(std::make_shared<ZLVView>()), _detailsTitleLabel(std::make_shared<ZLVLabel>()),
      _imageView(std::make_shared<ZLVImageView>()), _descriptionLabel(std::make_shared<ZLVLabel>()) {
    // The member is tested, as the parameter has been moved from. Whether _poiImageUrl is set
    // decides later if the details section and the image are laid out, so it has to be settled
    // before the view loads.
    if (_poi) {
        if (const std::string address = _poi->imageUrl(); !address.empty()) {
            _poiImageUrl = ZLVURL::URLWithString(address);
        }
    }
    // The widget restyles the action button (enabled once the map has rendered) before the view loads.
    _locationDetailsView->setActionButtonStyle(_actionButtonStyle);
}

// The order matters. The section hangs from the header, the image from the section's title, and
// the description from whatever came last. closeDetailsContent looks at the final _bottomView, so
// it must follow layOutDescription.
void ZLVPoiDetailViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::clear());
    layOutHeader();
    layOutDetailsSection();
    layOutImage();
    layOutDescription();
    closeDetailsContent();
    fillContent();
}

void ZLVPoiDetailViewController::viewDidLayoutSubviews() {
    ZLVViewController::viewDidLayoutSubviews();
    // The toolkit's scroll view takes its content size as given: the content guide's, once placed.
    if (_detailsScrollView->superview() != nullptr && ZLVDevice::shared().isSystemVersionAtLeast(11)) {
        // A scroll view without a superview means layOutDetailsSection returned early, so its
        // content guide has no constraints and no size worth copying. The base class call comes
        // first.
        _detailsScrollView->setContentSize(_detailsScrollView->contentLayoutGuide().layoutFrame().size);
    }
}

ZLVLayoutItem& ZLVPoiDetailViewController::detailsContent() {
    if (ZLVDevice::shared().isSystemVersionAtLeast(11)) {
        return _detailsScrollView->contentLayoutGuide();
    }
    return *_detailsScrollView;
}

// Before system 11 nothing is added here, because the filler view from layOutDetailsSection is
// already pinned to all four edges of the scroll view with a height of its own.
void ZLVPoiDetailViewController::closeDetailsContent() {
    // The description ends the content where there is one; an image alone ends it itself, so that the
    // content has a height.
    if (_bottomView == _imageView && ZLVDevice::shared().isSystemVersionAtLeast(11)) {
        ZLVLayoutConstraint::activateConstraints({
            _imageView->bottomAnchor().constraintEqualToAnchor(detailsContent().bottomAnchor()),
        });
    }
}

void ZLVPoiDetailViewController::layOutHeader() {
    const auto root = view();
    _locationDetailsView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The delegate is set here and not in the constructor because shared_from_this needs an object
    // that a shared_ptr already owns.
    _locationDetailsView->setDelegate(
        std::static_pointer_cast<ZLVPoiDetailViewController>(shared_from_this()));
    _locationDetailsView->setActionButtonStyle(_actionButtonStyle);
    _locationDetailsView->updateActionButton();
    root->addSubview(_locationDetailsView);
    ZLVLayoutConstraint::activateConstraints({
        _locationDetailsView->topAnchor().constraintEqualToAnchor(root->topAnchor()),
        _locationDetailsView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
        _locationDetailsView->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor()),
    });
    // With the header as the starting value, a screen without a details section ends at the
    // header, and the expanded drawer gets the collapsed height.
    _bottomView = _locationDetailsView;
}

void ZLVPoiDetailViewController::layOutDetailsSection() {
    // The section is left out only when there is neither an image address nor a long description.
    // layOutImage and layOutDescription test the same two conditions, so whenever one of them adds
    // a part, the scroll view and the title are already in place.
    if (!_poiImageUrl && (!_poi || _poi->longDescription().empty())) {
        return;
    }
    const auto root = view();
    const auto& scroll = _detailsScrollView;
    scroll->setBackgroundColor(ZLVColor::clear());
    scroll->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(scroll);
    auto bottom = scroll->bottomAnchor().constraintEqualToAnchor(root->bottomAnchor());
    // Below required priority, so this constraint can give way when the root is shorter than the
    // header. With a root 80 high and a header 120 high, the scroll view would otherwise need a
    // height of -40.
    bottom->setPriority(ZLVLayoutPriority::defaultHigh);
    ZLVLayoutConstraint::activateConstraints({
        scroll->topAnchor().constraintEqualToAnchor(_locationDetailsView->bottomAnchor()),
        bottom,
        scroll->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), kSectionInset),
        scroll->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -kSectionInset),
    });
    // The content is as wide as the scroll view: it scrolls up and down only.
    if (ZLVDevice::shared().isSystemVersionAtLeast(11)) {
        // The toolkit places the content guide by its constraints alone: its top and leading edge are
        // the scroll view's (no offset yet), its height the parts pinned into it.
        ZLVLayoutGuide& content = scroll->contentLayoutGuide();
        // No bottom or height is set for the guide here. The end of the content is pinned later,
        // by the description or, for an image alone, by closeDetailsContent.
        ZLVLayoutConstraint::activateConstraints({
            content.widthAnchor().constraintEqualToAnchorMultiplier(scroll->widthAnchor(), 1.0),
            content.topAnchor().constraintEqualToAnchor(scroll->topAnchor()),
            content.leadingAnchor().constraintEqualToAnchor(scroll->leadingAnchor()),
        });
    } else {
        // A clear view pinned to the four edges and as wide and high as the scroll view stands in
        // for the content guide, giving the edges that the parts are pinned to a definite
        // distance.
        auto filler = std::make_shared<ZLVView>(ZLVRect::zero());
        filler->setBackgroundColor(ZLVColor::clear());
        filler->setTranslatesAutoresizingMaskIntoConstraints(false);
        scroll->addSubview(filler);
        ZLVLayoutConstraint::activateConstraints({
            filler->topAnchor().constraintEqualToAnchor(scroll->topAnchor()),
            filler->bottomAnchor().constraintEqualToAnchor(scroll->bottomAnchor()),
            filler->leadingAnchor().constraintEqualToAnchor(scroll->leadingAnchor()),
            filler->trailingAnchor().constraintEqualToAnchor(scroll->trailingAnchor()),
            filler->widthAnchor().constraintEqualToAnchorMultiplier(scroll->widthAnchor(), 1.0),
            filler->heightAnchor().constraintEqualToAnchorMultiplier(scroll->heightAnchor(), 1.0),
        });
    }
    // Fetched after the branch so that the parts below are pinned the same way on both system
    // versions.
    const ZLVLayoutItem& content = detailsContent();

    _detailsSeparatorLine->setBackgroundColor(ZLVScreenStyle::color("F1F2F4"));
    _detailsSeparatorLine->setTranslatesAutoresizingMaskIntoConstraints(false);
    scroll->addSubview(_detailsSeparatorLine);
    ZLVLayoutConstraint::activateConstraints({
        _detailsSeparatorLine->topAnchor().constraintEqualToAnchor(content.topAnchor()),
        _detailsSeparatorLine->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor()),
        _detailsSeparatorLine->trailingAnchor().constraintEqualToAnchor(content.trailingAnchor()),
        _detailsSeparatorLine->heightAnchor().constraintEqualToConstant(1.0),
    });

    _detailsTitleLabel->setText(ZLVStrings::stringForKey("Details"));
    _detailsTitleLabel->setFont(ZLVScreenStyle::font("Quicksand-Bold", 16.0));
    _detailsTitleLabel->setTextColor(ZLVScreenStyle::color("747B8B"));
    _detailsTitleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    scroll->addSubview(_detailsTitleLabel);
    ZLVLayoutConstraint::activateConstraints({
        _detailsTitleLabel->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor()),
        _detailsTitleLabel->trailingAnchor().constraintEqualToAnchor(content.trailingAnchor()),
        _detailsTitleLabel->topAnchor().constraintEqualToAnchor(_detailsSeparatorLine->bottomAnchor(), 16.0),
    });
    // Moved on to the title, so that a description without an image is placed right under it.
    _bottomView = _detailsTitleLabel;
}

void ZLVPoiDetailViewController::layOutImage() {
    if (!_poiImageUrl) {
        return;
    }
    const ZLVLayoutItem& content = detailsContent();
    _imageView->layer()->setCornerRadius(5.0);
    _imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _detailsScrollView->addSubview(_imageView);
    // The height follows from the width alone, so the space is reserved before the image arrives
    // and the description does not move when it does. In a root 360 wide the insets leave 328,
    // which gives a height of about 187.4.
    ZLVLayoutConstraint::activateConstraints({
        _imageView->topAnchor().constraintEqualToAnchor(_detailsTitleLabel->bottomAnchor(), 8.0),
        _imageView->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor()),
        _imageView->trailingAnchor().constraintEqualToAnchor(content.trailingAnchor()),
        _imageView->heightAnchor().constraintEqualToAnchorMultiplier(_imageView->widthAnchor(), kImageAspect),
    });
    _bottomView = _imageView;
}

void ZLVPoiDetailViewController::layOutDescription() {
    if (!_poi || _poi->longDescription().empty()) {
        return;
    }
    const ZLVLayoutItem& content = detailsContent();
    _descriptionLabel->setFont(ZLVScreenStyle::font("Quicksand-Regular", 16.0));
    _descriptionLabel->setTextColor(ZLVScreenStyle::color("17191C"));
    // Zero lifts the line limit, so the label grows with the text and the content with it.
    _descriptionLabel->setNumberOfLines(0);
    _descriptionLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    _detailsScrollView->addSubview(_descriptionLabel);
    // The top is pinned to _bottomView, which is the image if there is one and the title if not;
    // this is why layOutImage has to run before. The bottom constraint closes the content and
    // gives it its height.
    ZLVLayoutConstraint::activateConstraints({
        _descriptionLabel->topAnchor().constraintEqualToAnchor(_bottomView->bottomAnchor(), 8.0),
        _descriptionLabel->bottomAnchor().constraintEqualToAnchor(content.bottomAnchor()),
        _descriptionLabel->leadingAnchor().constraintEqualToAnchor(content.leadingAnchor()),
        _descriptionLabel->trailingAnchor().constraintEqualToAnchor(content.trailingAnchor()),
    });
    _bottomView = _descriptionLabel;
}

void ZLVPoiDetailViewController::fillContent() {
    if (!_poi) {
        return;
    }
    _locationDetailsView->configure(*_poi);

    // Set once: the line does not follow later positions. Without a distance that counts, and below one
    // metre, it stays empty.
    if (const auto meters = walkingTime().metersTo(*_poi)) {
        // The time text serves as the test and the away text is what is shown: a distance too
        // short to give a time clears the label instead of showing a line without one. If metersTo
        // gives no value, the label stays as configure left it.
        const bool hasTime = !ZLVPoiWalkingTime::timeText(*meters).empty();
        _locationDetailsView->distanceLabel()->setText(hasTime ? ZLVPoiWalkingTime::awayText(*meters) : "");
    }

    const std::string description = _poi->longDescription();
    // An empty description is passed as no text, not as an empty string; in that case
    // layOutDescription has not placed the label either.
    _descriptionLabel->setText(description.empty() ? std::nullopt : std::optional<std::string>(description));
    loadImage();
}

void ZLVPoiDetailViewController::loadImage() {
    // An image already in the view is kept and no second fetch is started.
    if (!_poiImageUrl || _imageView->image()) {
        return;
    }
    const std::string& address = _poiImageUrl->absoluteString();
    // The address comes with the content: only the web's own schemes are fetched, never a local file.
    if (!ZLV::isAllowedBackendAddress(address)) {
        ZLV_PUBLIC_LOG_WARNING("Point of interest image not fetched: %@ is not an https address",
                               shownAddress(address));
        return;
    }
    ZLVImageViewZelvor::setImageFromUrlString(_imageView, address, nullptr);
}

void ZLVPoiDetailViewController::poiLocationDetailsViewDidTapClose(ZLVPoiLocationDetailsView& view) {
    (void)view;
    send(ZLVPoiDetailsEvent::dismiss);
}

void ZLVPoiDetailViewController::poiLocationDetailsViewDidTapAction(ZLVPoiLocationDetailsView& view) {
    (void)view;
    send(ZLVPoiDetailsEvent::action);
}

// Both tap handlers end here. The event is turned into its raw number at once, since the listener
// interface takes an int64_t, and the call is always posted, so listeners never run inside the tap
// handler itself.
void ZLVPoiDetailViewController::send(ZLVPoiDetailsEvent event) {
    const auto raw = static_cast<int64_t>(event);
    const std::weak_ptr<ZLVListenerManager<ZLVPoiDetailsEventsListener>> weakListeners = _listenerManager;
    const std::weak_ptr<ZLVPoiDetailViewController> weakSelf =
        std::static_pointer_cast<ZLVPoiDetailViewController>(shared_from_this());
    ZLVDispatchAsyncOnMainQueue([weakListeners, weakSelf, raw] {
        const auto listeners = weakListeners.lock();
        const auto self = weakSelf.lock();
        if (!listeners || !self) {
            return;
        }
        // The inner lambda holds the screen strongly, so it stays alive until the listeners have
        // been told, even if one of them drops the last other reference to it.
        listeners->notifyListeners(
            [self, raw](ZLVPoiDetailsEventsListener& listener) { listener.poiDetailsOnEvent(*self, raw); });
    });
}

std::optional<double> ZLVPoiDetailViewController::drawerContentHeight(ZLVDrawerViewController& drawer,
                                                                      ZLVDrawerState state) {
    (void)drawer;
    // The answers are read from current frames, so they are as fresh as the last layout. The
    // header is pinned to the root's top, so no offset is added for it.
    const double collapsed = _locationDetailsView->actionStackView()->frame().maxY();
    switch (state) {
    case ZLVDrawerState::collapsed:
        return collapsed;
    case ZLVDrawerState::expanded:
        if (_bottomView && _bottomView != _locationDetailsView) {
            // The last part lies inside the scroll view, so its own frame would miss the header
            // above; its bounds are converted to the root's coordinates. With the scroll view
            // starting at 120 and an unscrolled part at 50 that is 60 high, the result is 230.
            return _bottomView->convertRectToView(_bottomView->bounds(), view().get()).maxY();
        }
        return collapsed;
    case ZLVDrawerState::closed:
        // Leaves the switch instead of returning, so closed and a value outside the enum share the
        // empty answer below.
        break;
    }
    return std::nullopt;
}

std::set<int64_t> ZLVPoiDetailViewController::visibleComponentTypes(ZLVDrawerViewController& drawer,
                                                                    ZLVDrawerState state) {
    (void)drawer;
    // The two open states are named, so any other state, closed included, gets the full set. The
    // types are cast because the set holds raw numbers.
    if (state == ZLVDrawerState::collapsed || state == ZLVDrawerState::expanded) {
        return {static_cast<int64_t>(ZLVMapWidgetComponentType::exitButton)};
    }
    return ZLVAllMapWidgetComponentTypeSet();
}
