/*
 * Builds a one-attribute set holding only the kerning and hands it, with the text, to the
 * attributed text's constructor.
 */
#include "ui/categories/ZLVAttributedStringZelvor.h"

ZLVAttributedString ZLVAttributedStringZelvor::zlv_beautifyTextWithSpacing(const std::string& text,
                                                                           float spacing) {
    ZLVAttributedString::Attributes attributes;
    attributes.kern = spacing;
    return ZLVAttributedString(text, attributes);
}
