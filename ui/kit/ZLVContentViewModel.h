#pragma once

#include "ui/kit/ZLVContentItem.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What a debug content list shows (ZLVContentTableViewController): its title, its rows in one section,
// the table's accessibility identifier and what a tap on a row does. Main thread only.
class ZLVContentViewModel {
public:
    // Given the row; true closes the list, false keeps it open.
    using ItemTapHandler = std::function<bool(size_t row)>;

    virtual ~ZLVContentViewModel() = default;

    virtual std::string title() const = 0;
    // Worked out on first use and kept: a list shows the content as it was when first drawn.
    virtual const std::vector<ZLVContentItem>& items() = 0;
    virtual std::string tableAccessibilityIdentifier() const = 0;
    // May be empty. It holds its model weakly and answers true once the model is gone.
    virtual ItemTapHandler itemTapHandler() = 0;
};
