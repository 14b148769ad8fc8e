#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVParagraphStyle.h"
#include "platform/ui/graphics/ZLVRange.h"
#include "platform/ui/resources/ZLVFont.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A text with attributes over its runs, as labels, buttons and text views show it. Ranges count bytes
// of the UTF-8 text (see ZLVRange). The runs cover the whole text in order; neighbouring runs with the
// same attributes are one run.
class ZLVAttributedString {
public:
    // The attributes the screens use; an absent one is not set (the view's own value shows).
    struct Attributes {
        std::optional<ZLVFont> font;
        std::optional<ZLVColor> foregroundColor;
        std::optional<ZLVParagraphStyle> paragraphStyle;
        std::optional<double> kern; // extra points between characters

        // Each attribute `other` sets replaces this one's.
        Attributes mergedWith(const Attributes& other) const;
        friend bool operator==(const Attributes&, const Attributes&) = default;
    };

    struct Run {
        ZLVRange range;
        Attributes attributes;

        friend bool operator==(const Run&, const Run&) = default;
    };

    ZLVAttributedString() = default;
    explicit ZLVAttributedString(std::string text, Attributes attributes = {});

    const std::string& string() const { return _text; }
    size_t length() const { return _text.size(); }
    const std::vector<Run>& runs() const { return _runs; }
    // The attributes at a byte of the text; none set past its end.
    Attributes attributesAtIndex(size_t index) const;

    void appendAttributedString(const ZLVAttributedString& other);
    // Sets the given attributes over the range (cut to the text), keeping the others.
    void addAttributes(const Attributes& attributes, ZLVRange range);
    // Replaces every attribute over the range (cut to the text).
    void setAttributes(const Attributes& attributes, ZLVRange range);

    friend bool operator==(const ZLVAttributedString&, const ZLVAttributedString&) = default;

private:
    // Rewrites the runs over `range` with `change` applied to their attributes.
    template <typename Change> void changeAttributes(ZLVRange range, Change change);
    void mergeRuns();

    std::string _text;
    std::vector<Run> _runs;
};
