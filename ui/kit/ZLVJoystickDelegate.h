#pragma once

// What the debug joystick reaches of the screen it sits under. The operations come with the joystick's
// lists; the widget adopts it already, so that it is the joystick's delegate from the start.
class ZLVJoystickDelegate {
public:
    virtual ~ZLVJoystickDelegate() = default;
};
