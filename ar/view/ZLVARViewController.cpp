#include "ar/view/ZLVARViewController.h"

#include "platform/ui/views/ZLVView.h"

ZLVARViewController::ZLVARViewController() {
    setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
}

void ZLVARViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::black());
}
