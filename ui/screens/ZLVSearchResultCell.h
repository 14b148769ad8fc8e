#pragma once

#include "platform/ui/controls/ZLVTableViewCell.h"

#include <string>

// A plain result row of the default cell style, for a host's own results table; the library's search
// screen draws its rows with ZLVSearchResultTableViewCell.
class ZLVSearchResultCell : public ZLVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "searchCell";

    // With the reuse identifier "searchCell".
    ZLVSearchResultCell();
    // Always the default style, whatever style is asked.
    ZLVSearchResultCell(Style style, std::string reuseIdentifier);
};
