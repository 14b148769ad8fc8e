#pragma once

#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVNodeType.h"

#include <string>
#include <vector>

// The guidance header's image for a live direction, by the direction's message type (the engine's
// direction text number: 3 "Turn Left", 10 "Take {Transition} up to {Level}"...) and, for the portal
// directions, the node type of the portal it goes through. The table is the one place the names live;
// the images are the view assets' (ZLVImageZelvor). Keeps no state; safe from any thread.
class ZLVPathFindingDirectionIcons {
public:
    // A direction whose message type is listed, through a portal whose node type is listed (any node
    // type when none is), shows `imageName`. Rows do not overlap.
    struct Row {
        std::vector<ZLVLiveDirectionMessageType> messageTypes;
        std::vector<ZLVNodeType> transitionTypes;
        const char* imageName;
    };

    // Every combination no row names.
    static constexpr const char* kFallbackImageName = "pf-direction-follow-the-line";

    static const std::vector<Row>& rows();
    static std::string imageName(ZLVLiveDirectionMessageType messageType, ZLVNodeType transitionType);
    // Every name the table can give, the fallback included, each once, in table order.
    static std::vector<std::string> allImageNames();

    ZLVPathFindingDirectionIcons() = delete;
};
