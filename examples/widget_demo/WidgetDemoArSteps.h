#pragma once

// The widget demo's augmented-reality steps, in the order a user meets them: a second walk along the
// sample route, guidance to its destination started from the destination's details, the AR button (the
// camera permission asked and granted), the AR screen from its floor scan through the lift's portal card
// and the second scan to the destination card, and the screen closed. They take their place in the
// table of WidgetDemoSteps.cpp after the first walk.
//
// The AR session is the platform stand-in's replay (ZLVReplayARSession) of camera frames made from the
// second walk itself: the walker's true places and heights, second by second from the moment the AR
// screen runs the session, in an AR space turned and shifted against the site's frame, with a floor
// plane under the camera for the floor scanner. The library's AR controller gets it, as an application
// gives it its session.

#include <vector>

#include "examples/widget_demo/WidgetDemoSteps.h"

std::vector<WidgetDemoStep> widgetDemoArSteps();
