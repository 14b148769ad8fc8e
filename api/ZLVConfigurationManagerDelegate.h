#pragma once

// What an application implements to hear that the configuration of buildings may have changed. The
// configuration manager facade holds each delegate weakly: an application keeps its delegate alive
// for as long as it wants to be told. Called on the process-wide queue "ZLVGlobalDispatchQueue".
class ZLVConfigurationManagerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation { ConfigurationManagerChangedConfiguration };

    virtual ~ZLVConfigurationManagerDelegate() = default;

    // Whether this delegate implements `operation`; asked before anything is prepared for it. A delegate
    // that implements only some operations answers false for the others. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // A delegate that holds a building's configuration asks for it again. Optional: the default
    // does nothing.
    virtual void onConfigurationManagerChangedConfiguration() {}
};
