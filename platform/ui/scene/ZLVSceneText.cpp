/*
 * Sizes a line of text by counting code points instead of measuring glyphs: "abc" at font size 36
 * is 0.6 * 36 * 3 = 64.8 wide.
 */
#include "platform/ui/scene/ZLVSceneText.h"

size_t ZLVSceneText::characterCount() const {
    size_t count = 0;
    for (const char character : string) {
        // Continuation bytes of UTF-8 (10xxxxxx) do not start a character.
        if ((static_cast<unsigned char>(character) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

ZLVSceneBoundingBox ZLVSceneText::boundingBox() const {
    const double width = kAdvancePerFontSize * fontSize * static_cast<double>(characterCount());
    return {{0, 0, 0},
            {static_cast<float>(width), static_cast<float>(fontSize), static_cast<float>(extrusionDepth)}};
}
