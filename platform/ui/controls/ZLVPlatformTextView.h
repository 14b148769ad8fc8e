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
#include <vector>

// A scrolling, optionally editable text (the platform's text view; named apart from the screens' own
// text view class built on it). The plain and attributed texts are one, as a label's. Its layout
// measures the text as the platform's text layout does, with the toolkit's fixed text metrics (those of
// ZLVLabel): at each layout after the text, the font, the inset or the width changed, the content size
// becomes the width by the wrapped lines' height plus the vertical insets. It can be observed
// (ZLVScrollView::observeContentSize) and set by hand in between.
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

    // The words of `text` in lines no wider than `width` at the label's fixed advance per character,
    // each paragraph on lines of its own; a word longer than a line stands alone on its line.
    static std::vector<std::string> wrappedLines(const std::string& text, double width, double pointSize);

protected:
    // text="..."
    std::string dumpAttributes() const override;

private:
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
        double pointSize;
        double width;
        ZLVEdgeInsets inset;
    };
    std::optional<Measured> _measured;
};
