#pragma once

#include "platform/ui/controls/ZLVIndexPath.h"
#include "platform/ui/controls/ZLVScrollViewDelegate.h"

class ZLVCollectionView;

// What a collection view tells its delegate of selections, besides the scroll view's calls; optional.
class ZLVCollectionViewDelegate : public ZLVScrollViewDelegate {
public:
    virtual void collectionViewDidSelectItemAtIndexPath(ZLVCollectionView& collectionView,
                                                        ZLVIndexPath indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void collectionViewDidDeselectItemAtIndexPath(ZLVCollectionView& collectionView,
                                                          ZLVIndexPath indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
};
