#pragma once

#include <compare>
#include <cstddef>

// A row of a table view or an item of a collection view: its section and its place in the section.
struct ZLVIndexPath {
    size_t section = 0;
    size_t row = 0;

    static ZLVIndexPath forItem(size_t item, size_t section) { return {section, item}; }
    size_t item() const { return row; }

    friend auto operator<=>(const ZLVIndexPath&, const ZLVIndexPath&) = default;
};
