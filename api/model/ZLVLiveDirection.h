#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/model/ZLVNodeType.h"

class __ZLVLiveDirection;

// What the instruction shown while walking is, with the engine's numbers.
enum ZLVLiveDirectionType : int64_t {
    ZLVLiveDirectionTypeKeepWalking = 0, // also any value the engine does not know
    ZLVLiveDirectionTypeTurn = 1,
    ZLVLiveDirectionTypePortal = 2,  // take the portal ahead (transitionType tells which kind)
    ZLVLiveDirectionTypeArrived = 3, // the session arrived (message type 14)
    ZLVLiveDirectionTypeFailed = 4,  // the session failed (message type 15)
};

// The number of the direction text the engine chose for the message: 1 to 19, 0 for any other value.
using ZLVLiveDirectionMessageType = int64_t;

// The one instruction a path session shows while the user walks: what to do, the text in the user's
// language, how far (metres) and how long (seconds) to the next direction of the route, whether to show
// the distance, and the kind of portal ahead. Every value is read from the engine record on each call.
// The record also holds the direction of the route the instruction belongs to, which is not shown here.
//
// Unlike the other record models it keeps whatever reference it is given, an empty one included; such
// an object reads as the default instruction (type 0, empty texts, zero numbers). No equality, hash or
// text form of its own: objects compare by identity.
class ZLVLiveDirection {
public:
    static std::shared_ptr<ZLVLiveDirection>
    initWithLiveDirection(const std::shared_ptr<__ZLVLiveDirection>& liveDirection);

    // The engine record, shared (empty when it was made with none).
    std::shared_ptr<__ZLVLiveDirection> cppLiveDirection() const { return _liveDirection; }
    ZLVLiveDirectionType type() const;
    std::string message() const;
    ZLVLiveDirectionMessageType messageType() const;
    double distance() const; // metres
    double time() const;     // seconds
    bool shouldDisplayDistance() const;
    // ZLVGraphConverter::nodeTypeFromString of the transition; ZLVNodeTypeDefault without one.
    ZLVNodeType transitionType() const;

    // The engine's type when 1 to 4, otherwise 0; the message type when 1 to 19, otherwise 0.
    static ZLVLiveDirectionType directionTypeFromCppDirectionType(int32_t type);
    static ZLVLiveDirectionMessageType messageTypeFromCppMessageType(int32_t messageType);

    ZLVLiveDirection(const ZLVLiveDirection&) = delete;
    ZLVLiveDirection& operator=(const ZLVLiveDirection&) = delete;

private:
    explicit ZLVLiveDirection(std::shared_ptr<__ZLVLiveDirection> liveDirection);

    const std::shared_ptr<__ZLVLiveDirection> _liveDirection;
};
