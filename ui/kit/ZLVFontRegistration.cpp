#include "ui/kit/ZLVFontRegistration.h"

#include "platform/ui/resources/ZLVFontRegistry.h"

void ZLVFontRegistration::registerFont(const std::string& name) {
    // A refusal (already registered) is the normal outcome of a second screen: not worth a line.
    (void)ZLVFontRegistry::shared().registerFontNamed(name);
}

void ZLVFontRegistration::registerScreenFonts() {
    for (const char* name : {"Quicksand-Bold", "Quicksand-Regular", "Quicksand-Medium"}) {
        registerFont(name);
    }
}
