#pragma once

#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/graphics/ZLVTextAlignment.h"
#include "platform/ui/resources/ZLVFont.h"

#include <optional>
#include <string>
#include <utility>

// A scrolling, optionally editable text (the platform's text view; named apart from the screens' own
// text view class built on it). The plain and attributed texts are one, as a label's. Its layout
// measures the text as the platform's text layout does (ZLVTextLayout, broken by word at the width
// inside the insets): at each layout after the text, the font, the inset or the width changed, the
// content size becomes the width by the text's height plus the vertical insets. It can be observed
// (ZLVScrollView::observeContentSize) and set by hand in between. A snapshot draws the text so laid
// out, moving with the content offset.
class ZLVPlatformTextView : public ZLVScrollView {
public:
    ZLVPlatformTextView();
    explicit ZLVPlatformTextView(ZLVRect frame);

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::optional<ZLVAttributedString>& attributedText() const { return _attributedText; }
    void setAttributedText(std::optional<ZLVAttributedString> text);
    const ZLVFont& font() const { return _font; }
    void setFont(ZLVFont font) { _font = std::move(font); }
    const ZLVColor& textColor() const { return _textColor; }
    void setTextColor(ZLVColor color) { _textColor = color; }
    ZLVTextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(ZLVTextAlignment alignment) { _alignment = alignment; }
    bool isEditable() const { return _editable; }
    void setEditable(bool editable) { _editable = editable; }
    bool isSelectable() const { return _selectable; }
    void setSelectable(bool selectable) { _selectable = selectable; }
    ZLVEdgeInsets textContainerInset() const { return _textContainerInset; }
    void setTextContainerInset(ZLVEdgeInsets insets) { _textContainerInset = insets; }

    bool canBecomeFirstResponder() const override { return _editable; }
    void layoutSubviews() override;
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;

protected:
    // text="..."
    std::string dumpAttributes() const override;

private:
    // The text as it shows: the attributed one, else the plain one in the view's font and colour.
    ZLVAttributedString shownText() const;
    // The text's size laid out inside the insets of a view `width` wide.
    ZLVSize textSize(double width) const;

    std::string _text;
    std::optional<ZLVAttributedString> _attributedText;
    ZLVFont _font = ZLVFont::systemFontOfSize(12.0);
    ZLVColor _textColor = ZLVColor::black();
    ZLVTextAlignment _alignment = ZLVTextAlignment::natural;
    bool _editable = true;
    bool _selectable = true;
    ZLVEdgeInsets _textContainerInset{8.0, 0.0, 8.0, 0.0};
    // What the content size was last measured for; none before the first measure.
    struct Measured {
        std::string text;
        std::optional<ZLVAttributedString> attributedText;
        ZLVFont font;
        double width;
        ZLVEdgeInsets inset;
    };
    std::optional<Measured> _measured;
};
