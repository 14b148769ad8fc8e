/*
 * Builds the one shared screen on the first mainScreen() call.
 */
#include "platform/ui/views/ZLVScreen.h"

ZLVScreen& ZLVScreen::mainScreen() {
    static ZLVScreen screen;
    return screen;
}
