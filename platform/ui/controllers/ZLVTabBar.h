#pragma once

#include "platform/ui/views/ZLVView.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The bar of a tab bar controller: one item per tab, titled by its view controller's title, and the
// selected one.
class ZLVTabBar : public ZLVView {
public:
    using ZLVView::ZLVView;

    const std::vector<std::string>& itemTitles() const { return _titles; }
    size_t selectedIndex() const { return _selected; }
    void showItems(std::vector<std::string> titles, size_t selected) {
        _titles = std::move(titles);
        _selected = selected;
    }

protected:
    // items="First|Second" selected=0
    std::string dumpAttributes() const override;

private:
    std::vector<std::string> _titles;
    size_t _selected = 0;
};
