#pragma once

#include "platform/ui/controls/ZLVCollectionViewCell.h"

#include <memory>
#include <string>

class ZLVLabel;

// One rounded item of the search screen's building filter: a bordered box holding the item's text,
// grey while not selected and blue in the bold font while selected, switched at once on each change.
// The box and the label are the scene's views (outlets, held weakly: the cell's tree keeps them);
// awakeFromNib styles them once they are connected. The fonts must be registered first. Main thread
// only.
class ZLVSearchFilterCollectionViewCell : public ZLVCollectionViewCell {
public:
    static constexpr const char* kGrayColorHex = "9095A2";
    static constexpr const char* kBlueColorHex = "346DF1";

    ZLVSearchFilterCollectionViewCell(ZLVRect frame, std::string reuseIdentifier);

    std::shared_ptr<ZLVView> containerView() const { return _containerView.lock(); }
    void setContainerView(const std::shared_ptr<ZLVView>& view) { _containerView = view; }
    std::shared_ptr<ZLVLabel> textLabel() const { return _textLabel.lock(); }
    void setTextLabel(const std::shared_ptr<ZLVLabel>& label) { _textLabel = label; }
    const std::string& grayColorHex() const { return _grayColorHex; }
    const std::string& blueColorHex() const { return _blueColorHex; }

    // The unselected look: a clear box with a 1-point grey border and 8-point corners, the text in
    // Quicksand-Regular 16 and grey.
    void awakeFromNib();
    void setSelected(bool selected) override;

private:
    void applySelection(bool selected);

    std::weak_ptr<ZLVView> _containerView;
    std::weak_ptr<ZLVLabel> _textLabel;
    const std::string _grayColorHex = kGrayColorHex;
    const std::string _blueColorHex = kBlueColorHex;
};
