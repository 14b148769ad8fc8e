#pragma once

#include "platform/ui/controls/ZLVTableViewCell.h"

#include <memory>
#include <string>
#include <vector>

class ZLVLabel;

// The card-like row of one point of interest in the search results: card backgrounds, a title, the
// walking-time line ("%@ away", hidden until the screen fills it), the level, building and site line,
// and a "NEAREST" badge (hidden until the screen shows it beside the walking time). The views are the
// scene's (outlets, held weakly: the cell's tree keeps them); awakeFromNib styles them once they are
// connected, and the screen sets their texts and visibility on every use.
//
// A card's tag chooses its look: 0 white with 8-point corners (a row on its own, or the top of a
// group), 1 white and square, 2 or more "fafbfe" and square (the inner rows of a group); every card
// carries the same light shadow. The fonts must be registered first. Main thread only.
class ZLVSearchResultTableViewCell : public ZLVTableViewCell {
public:
    ZLVSearchResultTableViewCell(Style style, std::string reuseIdentifier);

    std::vector<std::shared_ptr<ZLVView>> cardViews() const;
    void setCardViews(const std::vector<std::shared_ptr<ZLVView>>& views);
    std::shared_ptr<ZLVLabel> titleLabel() const { return _titleLabel.lock(); }
    void setTitleLabel(const std::shared_ptr<ZLVLabel>& label) { _titleLabel = label; }
    std::shared_ptr<ZLVLabel> subtitleLabel1() const { return _subtitleLabel1.lock(); }
    void setSubtitleLabel1(const std::shared_ptr<ZLVLabel>& label) { _subtitleLabel1 = label; }
    std::shared_ptr<ZLVLabel> subtitleLabel2() const { return _subtitleLabel2.lock(); }
    void setSubtitleLabel2(const std::shared_ptr<ZLVLabel>& label) { _subtitleLabel2 = label; }
    std::shared_ptr<ZLVView> nearestBackgroundView() const { return _nearestBackgroundView.lock(); }
    void setNearestBackgroundView(const std::shared_ptr<ZLVView>& view) { _nearestBackgroundView = view; }
    std::shared_ptr<ZLVLabel> nearestLabel() const { return _nearestLabel.lock(); }
    void setNearestLabel(const std::shared_ptr<ZLVLabel>& label) { _nearestLabel = label; }

    void awakeFromNib();

private:
    void styleCards();
    void styleLabels();

    std::vector<std::weak_ptr<ZLVView>> _cardViews;
    std::weak_ptr<ZLVLabel> _titleLabel;
    std::weak_ptr<ZLVLabel> _subtitleLabel1;
    std::weak_ptr<ZLVLabel> _subtitleLabel2;
    std::weak_ptr<ZLVView> _nearestBackgroundView;
    std::weak_ptr<ZLVLabel> _nearestLabel;
};
