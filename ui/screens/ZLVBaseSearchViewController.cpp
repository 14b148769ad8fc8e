#include "ui/screens/ZLVBaseSearchViewController.h"

#include "api/model/ZLVSite.h"

void ZLVBaseSearchViewController::setSite(std::shared_ptr<ZLVSite> site) {
    _site = std::move(site);
    refreshResults();
}
