#pragma once

// The widget demo's walk to a shop with guidance: the walk from the sample's start (walkFrom) to its
// destination (walkTo) begins, the user takes the map over by a pan and gives it back to tracking,
// looks the destination up in the search drawer, opens its details, asks for directions, starts
// guidance, rides the lift to the next level, arrives, taps "Done" and is back at an empty search; the
// position fades once the walk is over. The walk goes on under the screens the whole time, as a user
// keeps walking while looking at the phone.

#include <string>
#include <vector>

#include "examples/widget_demo/WidgetDemoSteps.h"

class WidgetDemoScript;

// Makes and starts a walk along the library's route from walkFrom to walkTo (WidgetDemoScript::setWalk),
// with a line naming it (`which`: "walk", "second walk"); false, with a line saying why, when there is no
// route, the walk cannot be made or its readings do not start. From the script's thread only.
bool widgetDemoWalkTheRoute(WidgetDemoScript& script, const std::string& which);

// The steps, in the order a user meets them.
std::vector<WidgetDemoStep> widgetDemoGuidanceSteps();
