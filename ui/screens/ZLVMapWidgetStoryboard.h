#pragma once

// The map widget's storyboard "MapWidget" of the view assets, built in code: its scenes are registered
// with the toolkit's storyboard registry under the controllers' class names. Safe from any thread.
class ZLVMapWidgetStoryboard {
public:
    static constexpr const char* kName = "MapWidget";
    static constexpr const char* kSearchScene = "ZLVSearchViewController";

    // Registers the scenes once per process; later calls change nothing.
    static void registerScenes();

    ZLVMapWidgetStoryboard() = delete;
};
