#include "ui/screens/ZLVPathFindingFooterViewController.h"

#include "platform/ui/views/ZLVView.h"

void ZLVPathFindingFooterViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::white());
}
