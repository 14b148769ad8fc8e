#pragma once

#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/graphics/ZLVSize.h"

// How a collection view lines up its items (the platform's flow layout), as the screens set it: one
// line of items along the scroll direction, each of the item size, with the line spacing between
// them and the section inset around them. Points.
struct ZLVCollectionViewFlowLayout {
    enum class ScrollDirection { vertical, horizontal };

    ScrollDirection scrollDirection = ScrollDirection::vertical;
    ZLVSize itemSize{50.0, 50.0};
    ZLVSize estimatedItemSize;
    double minimumLineSpacing = 10.0;
    double minimumInteritemSpacing = 10.0;
    ZLVEdgeInsets sectionInset;
};
