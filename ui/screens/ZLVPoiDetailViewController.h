#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/network/ZLVURL.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/screens/ZLVPoiDetailsEvent.h"
#include "ui/screens/ZLVPoiDetailsEventsListener.h"
#include "ui/screens/ZLVPoiLocationDetailsActionButtonStyle.h"
#include "ui/screens/ZLVPoiLocationDetailsViewDelegate.h"
#include "ui/screens/ZLVPoiWalkingTime.h"
#include "ui/widget/ZLVDrawerViewControllerChildProtocol.h"

#include <memory>
#include <optional>

class ZLVImageView;
class ZLVLabel;
class ZLVLayoutItem;
class ZLVPoi;
class ZLVPoiLocationDetailsView;
class ZLVScrollView;

// The details of one point of interest, in a drawer of the map widget: the location details header
// (ZLVPoiLocationDetailsView) and, below it when the point of interest has an image address or a long
// description, a scrolling "Details" section with the image (four sevenths as high as wide) and the
// description. Each part is placed below the one before (bottomView), so the collapsed drawer ends with
// the header's action row and the expanded one with the last part.
//
// The content is computed once, when the view loads: the walking time from the user ("2 min away"; empty
// without a valid position on the same site), the description, and the image. The image is fetched off
// the main thread by ZLVImageViewZelvor (https only, plain http to this machine, no redirects, a time-out
// and a size cap, decoded only as an image) and set on the main thread; an address of another scheme
// ("file:", "ftp:") is refused with a warning before any fetch. A failed fetch leaves the image's space
// empty.
//
// The screen decides nothing: close and the action button reach the listeners (held weakly) as the raw
// values of ZLVPoiDetailsEvent dismiss (2) and action (1), on the main queue; the task holds the screen
// and the listener set weakly, so a screen gone by then tells nobody. Main thread only.
class ZLVPoiDetailViewController : public ZLVViewController,
                                   public ZLVPoiLocationDetailsViewDelegate,
                                   public ZLVDrawerViewControllerChildProtocol {
public:
    // Points.
    static constexpr double kSectionInset = 16.0;
    static constexpr double kImageAspect = 0.5714285714285714; // height per width: four sevenths

    ZLVPoiDetailViewController(std::shared_ptr<ZLVPoi> poi,
                               ZLVPoiLocationDetailsActionButtonStyle actionButtonStyle,
                               bool isActionButtonVisible);

    const std::shared_ptr<ZLVPoi>& poi() const { return _poi; }
    const std::shared_ptr<ZLVPoiLocationDetailsView>& locationDetailsView() const {
        return _locationDetailsView;
    }
    ZLVPoiLocationDetailsActionButtonStyle actionButtonStyle() const { return _actionButtonStyle; }
    bool isActionButtonVisible() const { return _isActionButtonVisible; }
    const std::shared_ptr<ZLVScrollView>& detailsScrollView() const { return _detailsScrollView; }
    const std::shared_ptr<ZLVView>& detailsSeparatorLine() const { return _detailsSeparatorLine; }
    const std::shared_ptr<ZLVLabel>& detailsTitleLabel() const { return _detailsTitleLabel; }
    const std::shared_ptr<ZLVImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<ZLVLabel>& descriptionLabel() const { return _descriptionLabel; }
    // The lowest part placed so far; none before the view loads.
    const std::shared_ptr<ZLVView>& bottomView() const { return _bottomView; }
    // None when the point of interest has no image address or it is not an address.
    const std::optional<ZLVURL>& poiImageUrl() const { return _poiImageUrl; }

    void addListener(std::shared_ptr<ZLVPoiDetailsEventsListener> listener) {
        _listenerManager->addListener(std::move(listener));
    }
    void removeListener(std::shared_ptr<ZLVPoiDetailsEventsListener> listener) {
        _listenerManager->removeListener(std::move(listener));
    }
    const std::shared_ptr<ZLVListenerManager<ZLVPoiDetailsEventsListener>>& listenerManager() const {
        return _listenerManager;
    }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void poiLocationDetailsViewDidTapClose(ZLVPoiLocationDetailsView& view) override;
    void poiLocationDetailsViewDidTapAction(ZLVPoiLocationDetailsView& view) override;

    // Collapsed: the header's action row's bottom; expanded: the lowest part's bottom (the collapsed
    // answer with the header alone); closed: none.
    std::optional<double> drawerContentHeight(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    // Closed: every component; collapsed and expanded: the exit button alone.
    std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;

protected:
    // Where the walking time comes from: the running library's managers.
    virtual ZLVPoiWalkingTime walkingTime() const { return ZLVPoiWalkingTime::fromRunningLibrary(); }

private:
    void layOutHeader();
    void layOutDetailsSection();
    void layOutImage();
    void layOutDescription();
    void closeDetailsContent();
    // What the section's parts are pinned to: the scroll view's content guide (the scroll view itself
    // before system 11).
    ZLVLayoutItem& detailsContent();
    void fillContent();
    void loadImage();
    void send(ZLVPoiDetailsEvent event);

    const std::shared_ptr<ZLVPoi> _poi;
    const std::shared_ptr<ZLVPoiLocationDetailsView> _locationDetailsView;
    const ZLVPoiLocationDetailsActionButtonStyle _actionButtonStyle;
    const bool _isActionButtonVisible;
    const std::shared_ptr<ZLVScrollView> _detailsScrollView;
    const std::shared_ptr<ZLVView> _detailsSeparatorLine;
    const std::shared_ptr<ZLVLabel> _detailsTitleLabel;
    const std::shared_ptr<ZLVImageView> _imageView;
    const std::shared_ptr<ZLVLabel> _descriptionLabel;
    std::shared_ptr<ZLVView> _bottomView;
    std::optional<ZLVURL> _poiImageUrl;
    const std::shared_ptr<ZLVListenerManager<ZLVPoiDetailsEventsListener>> _listenerManager =
        ZLVListenerManager<ZLVPoiDetailsEventsListener>::create();
};
