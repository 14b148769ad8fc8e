#include "ui/kit/ZLVGeofenceContentViewModel.h"

#include "api/managers/ZLVGeofenceManagerInterface.h"
#include "api/model/ZLVGeofence.h"
#include "api/model/ZLVSite.h"

#include <string>

std::shared_ptr<ZLVGeofenceContentViewModel>
ZLVGeofenceContentViewModel::initWithSite(std::shared_ptr<ZLVSite> site) {
    return initWithSite(std::move(site), ZLVDebugFacades::ofEntryObject());
}

std::shared_ptr<ZLVGeofenceContentViewModel>
ZLVGeofenceContentViewModel::initWithSite(std::shared_ptr<ZLVSite> site, ZLVDebugFacades facades) {
    if (!site) {
        return nullptr;
    }
    return std::make_shared<ZLVGeofenceContentViewModel>(std::move(site), std::move(facades));
}

ZLVGeofenceContentViewModel::ZLVGeofenceContentViewModel(std::shared_ptr<ZLVSite> site,
                                                         ZLVDebugFacades facades)
    : _site(std::move(site)), _facades(std::move(facades)) {}

const std::vector<std::shared_ptr<ZLVGeofence>>& ZLVGeofenceContentViewModel::globalGeofences() {
    if (!_globalGeofences) {
        _globalGeofences = _facades.geofenceManager ? _facades.geofenceManager->getGlobalGeofences()
                                                    : std::vector<std::shared_ptr<ZLVGeofence>>{};
    }
    return *_globalGeofences;
}

const std::vector<std::shared_ptr<ZLVGeofence>>& ZLVGeofenceContentViewModel::levelGeofences() {
    if (!_levelGeofences) {
        _levelGeofences = _facades.geofenceManager
                              ? _facades.geofenceManager->getLevelGeofences(_site->internalIdentifier())
                              : std::vector<std::shared_ptr<ZLVGeofence>>{};
    }
    return *_levelGeofences;
}

const std::vector<ZLVContentItem>& ZLVGeofenceContentViewModel::items() {
    if (_items) {
        return *_items;
    }
    std::vector<ZLVContentItem> items;
    const auto addPair = [&items](const ZLVGeofence& geofence, const std::string& kind) {
        items.emplace_back(geofence.title(), "[" + kind + "] [Enter]", geofence.identifier() + ".enter");
        items.emplace_back(geofence.title(), "[" + kind + "] [Exit]", geofence.identifier() + ".exit");
    };
    for (const auto& geofence : globalGeofences()) {
        addPair(*geofence, "Global");
    }
    for (const auto& geofence : levelGeofences()) {
        addPair(*geofence, "Level");
    }
    _items = std::move(items);
    return *_items;
}

ZLVContentViewModel::ItemTapHandler ZLVGeofenceContentViewModel::itemTapHandler() {
    return [weak = weak_from_this()](size_t row) {
        const auto self = weak.lock();
        if (!self) {
            return true;
        }
        self->tap(row);
        return false;
    };
}

void ZLVGeofenceContentViewModel::tap(size_t row) {
    // Two rows per geofence: Enter, then Exit.
    const size_t number = row / 2;
    const bool isEntry = row % 2 == 0;
    const auto& global = globalGeofences();
    if (number < global.size()) {
        if (_globalGeofenceTapHandler) {
            _globalGeofenceTapHandler(global[number], isEntry);
        }
        return;
    }
    const auto& level = levelGeofences();
    if (number - global.size() < level.size() && _levelGeofenceTapHandler) {
        _levelGeofenceTapHandler(level[number - global.size()], isEntry);
    }
}
