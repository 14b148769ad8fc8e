#include "platform/ui/controls/ZLVCollectionViewCell.h"

#include <utility>

ZLVCollectionViewCell::ZLVCollectionViewCell(ZLVRect frame, std::string reuseIdentifier)
    : ZLVView(frame), _reuseIdentifier(std::move(reuseIdentifier)),
      _contentView(std::make_shared<ZLVView>(bounds())) {
    addSubview(_contentView);
}

void ZLVCollectionViewCell::layoutSubviews() {
    // The content view fills the cell.
    _contentView->setFrame(bounds());
}
