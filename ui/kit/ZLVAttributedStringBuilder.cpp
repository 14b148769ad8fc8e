/*
 * Builds a string with one set of attributes over the whole text, where a value the caller leaves
 * out stays unset.
 */
#include "ui/kit/ZLVAttributedStringBuilder.h"

ZLVAttributedString ZLVAttributedStringBuilder::attributedString(const std::string& text,
                                                                 std::optional<ZLVTextAlignment> alignment,
                                                                 std::optional<ZLVColor> color,
                                                                 std::optional<double> lineHeightMultiple) {
    // Stays empty unless a line height or an alignment is given, so a text without either carries
    // no paragraph style.
    std::optional<ZLVParagraphStyle> style;
    if (lineHeightMultiple) {
        style.emplace().lineHeightMultiple = *lineHeightMultiple;
    }
    if (alignment) {
        // A style made for the line height is kept, since a second emplace would reset its
        // lineHeightMultiple.
        if (!style) {
            style.emplace();
        }
        style->alignment = alignment;
    }
    ZLVAttributedString::Attributes attributes;
    attributes.paragraphStyle = style;
    attributes.foregroundColor = color;
    return ZLVAttributedString(text, attributes);
}
