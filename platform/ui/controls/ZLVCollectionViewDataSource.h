#pragma once

#include "platform/ui/controls/ZLVIndexPath.h"

#include <cstddef>
#include <memory>

class ZLVCollectionView;
class ZLVCollectionViewCell;

// What a collection view asks its data source: sections (one by default), items, and the cell of each.
class ZLVCollectionViewDataSource {
public:
    virtual ~ZLVCollectionViewDataSource() = default;

    virtual size_t numberOfSectionsInCollectionView(ZLVCollectionView& collectionView) {
        (void)collectionView;
        return 1;
    }
    virtual size_t collectionViewNumberOfItemsInSection(ZLVCollectionView& collectionView,
                                                        size_t section) = 0;
    virtual std::shared_ptr<ZLVCollectionViewCell>
    collectionViewCellForItemAtIndexPath(ZLVCollectionView& collectionView, ZLVIndexPath indexPath) = 0;
};
