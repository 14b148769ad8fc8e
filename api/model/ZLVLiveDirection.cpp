#include "api/model/ZLVLiveDirection.h"

#include <algorithm>
#include <array>
#include <utility>

#include "api/ZLVEnumerationTable.h"
#include "api/model/ZLVGraphConverter.h"
#include "engine/model/__ZLVLiveDirection.h"

namespace {

// The live direction types both sides define besides keep walking (0), the same numbers on both.
constexpr std::array<int32_t, 4> liveDirectionTypes{1, 2, 3, 4};
// The direction texts are numbered from 1 to this.
constexpr uint32_t kLiveDirectionLastMessageType = 19;

} // namespace

ZLVLiveDirection::ZLVLiveDirection(std::shared_ptr<__ZLVLiveDirection> liveDirection)
    : _liveDirection(std::move(liveDirection)) {}

std::shared_ptr<ZLVLiveDirection>
ZLVLiveDirection::initWithLiveDirection(const std::shared_ptr<__ZLVLiveDirection>& liveDirection) {
    return std::shared_ptr<ZLVLiveDirection>(new ZLVLiveDirection(liveDirection));
}

ZLVLiveDirectionType ZLVLiveDirection::type() const {
    return _liveDirection ? directionTypeFromCppDirectionType(_liveDirection->getType())
                          : ZLVLiveDirectionTypeKeepWalking;
}

std::string ZLVLiveDirection::message() const {
    return _liveDirection ? _liveDirection->getMessage() : std::string();
}

ZLVLiveDirectionMessageType ZLVLiveDirection::messageType() const {
    return _liveDirection ? messageTypeFromCppMessageType(_liveDirection->getMessageType()) : 0;
}

double ZLVLiveDirection::distance() const {
    return _liveDirection ? _liveDirection->getDistance() : 0.0;
}

double ZLVLiveDirection::time() const {
    return _liveDirection ? _liveDirection->getTime() : 0.0;
}

bool ZLVLiveDirection::shouldDisplayDistance() const {
    return _liveDirection && _liveDirection->getShouldDisplayDistance();
}

ZLVNodeType ZLVLiveDirection::transitionType() const {
    return _liveDirection ? ZLVGraphConverter::nodeTypeFromString(_liveDirection->getTransition())
                          : ZLVNodeTypeDefault;
}

ZLVLiveDirectionType ZLVLiveDirection::directionTypeFromCppDirectionType(int32_t type) {
    return static_cast<ZLVLiveDirectionType>(ZLVEnumerationTable::keptOr(
        liveDirectionTypes, type, static_cast<int32_t>(ZLVLiveDirectionTypeKeepWalking)));
}

ZLVLiveDirectionMessageType ZLVLiveDirection::messageTypeFromCppMessageType(int32_t messageType) {
    // One unsigned comparison: 0 and the negative values wrap above the bound.
    const bool known = static_cast<uint32_t>(messageType) - 1u < kLiveDirectionLastMessageType;
    return known ? messageType : 0;
}
