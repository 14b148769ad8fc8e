#pragma once

#include "ui/kit/ZLVContentViewModel.h"
#include "ui/kit/ZLVDebugFacades.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class ZLVBuilding;
class ZLVMappedBeacon;
class ZLVMapViewBounds;

// The debug list of a building's beacons: one representative beacon per level (its first), then one
// per beacon UUID that no level's first beacon uses. A tap hands the beacon to the joystick, which
// simulates its advertisement. The building that is the configured outdoor facility has no beacons
// to show: its one "GPS" row hands over the building's bounds instead, so that satellite fixes are
// simulated there. Every tap closes the list. Main thread only; made in a shared pointer.
class ZLVBeaconContentViewModel : public ZLVContentViewModel,
                                  public std::enable_shared_from_this<ZLVBeaconContentViewModel> {
public:
    // A mapped beacon, or the outdoor facility's map bounds.
    using TapValue = std::variant<std::shared_ptr<ZLVMappedBeacon>, std::shared_ptr<ZLVMapViewBounds>>;
    using BeaconTapHandler = std::function<void(const TapValue& value)>;

    static std::shared_ptr<ZLVBeaconContentViewModel> initWithBuilding(std::shared_ptr<ZLVBuilding> building);
    static std::shared_ptr<ZLVBeaconContentViewModel> initWithBuilding(std::shared_ptr<ZLVBuilding> building,
                                                                       ZLVDebugFacades facades);
    // Use initWithBuilding; public for std::make_shared.
    ZLVBeaconContentViewModel(std::shared_ptr<ZLVBuilding> building, ZLVDebugFacades facades);

    const std::shared_ptr<ZLVBuilding>& building() const { return _building; }
    bool isOutdoorBuilding() const { return _isOutdoorBuilding; }
    // -1 when there was no configuration facade.
    int32_t outdoorBuildingId() const { return _outdoorBuildingId; }
    // The selection, made at construction (empty without a site facade).
    const std::vector<std::shared_ptr<ZLVMappedBeacon>>& beacons() const { return _beacons; }
    const BeaconTapHandler& beaconTapHandler() const { return _beaconTapHandler; }
    void setBeaconTapHandler(BeaconTapHandler handler) { _beaconTapHandler = std::move(handler); }

    std::string title() const override { return "Beacons"; }
    const std::vector<ZLVContentItem>& items() override;
    std::string tableAccessibilityIdentifier() const override { return "beacon-table"; }
    ItemTapHandler itemTapHandler() override;

private:
    std::vector<std::shared_ptr<ZLVMappedBeacon>> selectBeacons() const;
    void tap(size_t row);

    const std::shared_ptr<ZLVBuilding> _building;
    const ZLVDebugFacades _facades;
    int32_t _outdoorBuildingId = -1;
    bool _isOutdoorBuilding = false;
    std::vector<std::shared_ptr<ZLVMappedBeacon>> _beacons;
    std::optional<std::vector<ZLVContentItem>> _items;
    BeaconTapHandler _beaconTapHandler;
};
