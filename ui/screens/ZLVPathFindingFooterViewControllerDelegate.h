#pragma once

class ZLVPathFindingFooterViewController;

// Who hears the footer's button (the guidance screen, which turns it into a cancel or a close).
// Called on the main thread.
class ZLVPathFindingFooterViewControllerDelegate {
public:
    virtual ~ZLVPathFindingFooterViewControllerDelegate() = default;
    virtual void footerViewControllerDidTapClose(ZLVPathFindingFooterViewController& footer) = 0;
};
