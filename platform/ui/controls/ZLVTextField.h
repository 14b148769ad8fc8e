#pragma once

#include "platform/ui/controls/ZLVControl.h"
#include "platform/ui/controls/ZLVTextFieldDelegate.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVTextAlignment.h"
#include "platform/ui/resources/ZLVFont.h"

#include <memory>
#include <optional>
#include <string>

// A one-line text input (the platform's text field). Editing follows the keyboard focus: becoming
// first responder (asking the delegate first) begins editing, resigning ends it, each told to the
// delegate and to the editing targets. Typing is simulated and goes through the delegate's
// shouldChange question as the platform's keyboard does; setting the text in code does not. Ranges
// count bytes (ZLVRange). Main thread only.
class ZLVTextField : public ZLVControl {
public:
    enum class ViewMode { never, whileEditing, unlessEditing, always };
    // The title the keyboard gives its return key; what the key does is the delegate's and the targets'.
    enum class ReturnKeyType { defaultKey, go, next, search, send, done };

    ZLVTextField();
    explicit ZLVTextField(ZLVRect frame);

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::optional<std::string>& placeholder() const { return _placeholder; }
    void setPlaceholder(std::optional<std::string> placeholder) { _placeholder = std::move(placeholder); }
    const ZLVFont& font() const { return _font; }
    void setFont(ZLVFont font) { _font = std::move(font); }
    const ZLVColor& textColor() const { return _textColor; }
    void setTextColor(ZLVColor color) { _textColor = color; }
    ZLVTextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(ZLVTextAlignment alignment) { _alignment = alignment; }
    ViewMode clearButtonMode() const { return _clearButtonMode; }
    void setClearButtonMode(ViewMode mode) { _clearButtonMode = mode; }
    const std::shared_ptr<ZLVView>& leftView() const { return _leftView; }
    void setLeftView(std::shared_ptr<ZLVView> view) { _leftView = std::move(view); }
    ViewMode leftViewMode() const { return _leftViewMode; }
    void setLeftViewMode(ViewMode mode) { _leftViewMode = mode; }
    ReturnKeyType returnKeyType() const { return _returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { _returnKeyType = type; }

    std::shared_ptr<ZLVTextFieldDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVTextFieldDelegate> delegate) { _delegate = std::move(delegate); }
    bool isEditing() const { return _editing; }

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The keyboard, while editing: replacing a range asks the delegate, then changes the text and sends
    // editingChanged. False when not editing or refused.
    bool simulateReplaceCharactersInRange(ZLVRange range, const std::string& replacement);
    // Typing at the end of the text.
    bool simulateTyping(const std::string& characters);
    // The clear button (when the mode shows it): asks the delegate, then empties the text and sends
    // editingChanged.
    bool simulateClearButtonTap();
    // The return key: asks the delegate, then sends editingDidEndOnExit. False when not editing.
    bool simulateReturnKey();

    // The text in the field's font and colour, on one line across the bounds (clipped at its edges);
    // the placeholder in grey, shortened at its tail, while the text is empty.
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;

protected:
    // text="..." (the placeholder when empty, as placeholder="...")
    std::string dumpAttributes() const override;

private:
    std::string _text;
    std::optional<std::string> _placeholder;
    ZLVFont _font = ZLVFont::systemFontOfSize(17.0);
    ZLVColor _textColor = ZLVColor::black();
    ZLVTextAlignment _alignment = ZLVTextAlignment::natural;
    ViewMode _clearButtonMode = ViewMode::never;
    std::shared_ptr<ZLVView> _leftView;
    ViewMode _leftViewMode = ViewMode::never;
    ReturnKeyType _returnKeyType = ReturnKeyType::defaultKey;
    std::weak_ptr<ZLVTextFieldDelegate> _delegate;
    bool _editing = false;
};
