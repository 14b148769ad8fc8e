/*
 * Passes just the reuse identifier on to the platform cell; the requested style is dropped.
 */
#include "ui/screens/ZLVSearchResultCell.h"

ZLVSearchResultCell::ZLVSearchResultCell() : ZLVSearchResultCell(Style::defaultStyle, kReuseIdentifier) {}

ZLVSearchResultCell::ZLVSearchResultCell(Style style, std::string reuseIdentifier)
    : ZLVTableViewCell(Style::defaultStyle, std::move(reuseIdentifier)) {
    (void)style;
}
