#pragma once

class ZLVPoiLocationDetailsView;

// Hears the two buttons of a point of interest's location details, on the main thread: the owning screen
// turns them into its own events.
class ZLVPoiLocationDetailsViewDelegate {
public:
    virtual ~ZLVPoiLocationDetailsViewDelegate() = default;

    virtual void poiLocationDetailsViewDidTapClose(ZLVPoiLocationDetailsView& view) = 0;
    virtual void poiLocationDetailsViewDidTapAction(ZLVPoiLocationDetailsView& view) = 0;
};
