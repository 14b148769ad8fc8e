#pragma once

#include <memory>
#include <string>

#include "ar/view/ZLVARMarker.h"

// The sign at a passage into another building: "Go to <building>" and the circle on the floor.
class ZLVARInterBuildingPortalMarker : public ZLVARMarker {
public:
    // `buildingName`: the building the passage leads into, the empty text when it has none.
    static std::shared_ptr<ZLVARInterBuildingPortalMarker> make(const ZLVSceneVector3& position,
                                                                std::string buildingName);

    const std::string& buildingName() const { return _buildingName; }
    std::optional<std::string> text() const override;

protected:
    void setUpSign() override;

private:
    explicit ZLVARInterBuildingPortalMarker(std::string buildingName)
        : _buildingName(std::move(buildingName)) {}

    const std::string _buildingName;
};
