#pragma once

#include "platform/ui/controls/ZLVControl.h"
#include "platform/ui/graphics/ZLVColor.h"

#include <optional>

// An on/off switch (the platform's switch). Setting it in code sends nothing; a simulated toggle
// flips it and sends valueChanged, as the user's does.
class ZLVSwitch : public ZLVControl {
public:
    ZLVSwitch();
    explicit ZLVSwitch(ZLVRect frame);

    bool isOn() const { return _on; }
    void setOn(bool on, bool animated = false);
    const std::optional<ZLVColor>& onTintColor() const { return _onTint; }
    void setOnTintColor(std::optional<ZLVColor> color) { _onTint = color; }

    // False, and nothing changed, when disabled or out of reach of a touch.
    bool simulateToggle();

protected:
    // on or off
    std::string dumpAttributes() const override { return _on ? "on" : "off"; }

private:
    bool _on = false;
    std::optional<ZLVColor> _onTint;
};
