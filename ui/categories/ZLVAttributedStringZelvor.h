#pragma once

#include "platform/ui/graphics/ZLVAttributedString.h"

#include <string>

// What the library adds to the platform's text that needs the toolkit's attributed text: letter
// spacing. Keeps no state; safe from any thread.
class ZLVAttributedStringZelvor {
public:
    // A new attributed text of `text` with the kerning `spacing` (points) over all of it.
    static ZLVAttributedString zlv_beautifyTextWithSpacing(const std::string& text, float spacing);

    ZLVAttributedStringZelvor() = delete;
};
