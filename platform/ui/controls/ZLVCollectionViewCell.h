#pragma once

#include "platform/ui/views/ZLVView.h"

#include <memory>
#include <string>

// An item of a collection view (the platform's collection-view cell): a content view that holds what
// the item shows, selection and reuse.
class ZLVCollectionViewCell : public ZLVView {
public:
    ZLVCollectionViewCell(ZLVRect frame, std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    const std::shared_ptr<ZLVView>& contentView() const { return _contentView; }
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected) { _selected = selected; }
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted) { _highlighted = highlighted; }
    // Before the collection view hands the cell out again.
    virtual void prepareForReuse() {}

protected:
    void layoutSubviews() override;

private:
    std::string _reuseIdentifier;
    std::shared_ptr<ZLVView> _contentView;
    bool _selected = false;
    bool _highlighted = false;
};
