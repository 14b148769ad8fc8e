#pragma once

#include <memory>

class ZLVARControllerDelegate;
class ZLVARUserInterfaceConfiguration;
class ZLVReplayARSession;

// What the application and the screens hold of the AR controller: delegates, starting and stopping the
// AR session, whether AR is ready and supported, the session itself and the AR screen's configuration.
class ZLVARControllerInterface {
public:
    virtual ~ZLVARControllerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVARControllerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVARControllerDelegate>& listener) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isARReady() const = 0;
    virtual bool isARSupported() const = 0;
    virtual std::shared_ptr<ZLVReplayARSession> arSession() const = 0;
    virtual void setArSession(std::shared_ptr<ZLVReplayARSession> session) = 0;
    virtual std::shared_ptr<ZLVARUserInterfaceConfiguration> userInterfaceConfiguration() const = 0;
    virtual void
    setUserInterfaceConfiguration(std::shared_ptr<ZLVARUserInterfaceConfiguration> configuration) = 0;
};
