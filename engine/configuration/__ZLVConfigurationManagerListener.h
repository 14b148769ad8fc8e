#pragma once

// Listener of the configuration manager. Neither callback carries the new configuration: a listener
// reads it again with getGlobalConfiguration or getConfiguration.
class __ZLVConfigurationManagerListener {
public:
    virtual ~__ZLVConfigurationManagerListener() = default;

    // The global configuration has been replaced.
    virtual void onConfigurationManagerChangedGlobalConfiguration() {}
    // The configurations of buildings may have changed; a listener that holds one asks again.
    virtual void onConfigurationManagerChangedConfiguration() {}
};
