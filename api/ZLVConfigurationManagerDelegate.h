#pragma once

// What an application implements to hear that the configuration of buildings may have changed. The
// configuration manager facade holds each delegate weakly: an application keeps its delegate alive
// for as long as it wants to be told. Called on the process-wide queue "ZLVGlobalDispatchQueue".
class ZLVConfigurationManagerDelegate {
public:
    virtual ~ZLVConfigurationManagerDelegate() = default;

    // A delegate that holds a building's configuration asks for it again. Optional: the default
    // does nothing.
    virtual void onConfigurationManagerChangedConfiguration() {}
};
