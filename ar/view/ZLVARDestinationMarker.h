#pragma once

#include <memory>

#include "ar/view/ZLVARMarker.h"

// The sign at the end of the route: "Destination", the destination particles, the down arrow and the
// circle on the floor.
class ZLVARDestinationMarker : public ZLVARMarker {
public:
    static std::shared_ptr<ZLVARDestinationMarker> make(const ZLVSceneVector3& position);

    std::optional<std::string> text() const override;

protected:
    void setUpSign() override;

private:
    ZLVARDestinationMarker() = default;
};
