#pragma once

#include <memory>

#include "api/ZLVPositionManagerDelegate.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/ZLVPositionManagerInterface.h"
#include "api/managers/__ZLVPositionManagerListenerWrapper.h"

class __ZLVPositionManager;

// The application's door to the engine's position manager: the current and last valid calculated
// locations, the positioning service state, and delegates for every position, level change, fading,
// loss and service state change. A ZLVPositionManagerDebugDelegate also hears the debug stages. The
// facade holds no state of its own and never stops the engine manager.
//
// Delegates are held weakly, each through one wrapper (ZLVListenerWrapperSet); their callbacks arrive on
// "ZLVGlobalDispatchQueue", one at a time, in the order the engine announced them. Any thread may call.
class ZLVPositionManager : public ZLVPositionManagerInterface {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVPositionManager> initWithCpp(std::shared_ptr<__ZLVPositionManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVPositionManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVPositionManagerDelegate>& listener) override;

    // New objects over copies of the engine's records, never empty: before any position (and after the
    // engine's own positioning stopped) the default calculated location, with nothing set, type 0 and
    // state 3. Neither waits for the engine's queue.
    std::shared_ptr<ZLVCalculatedLocation> lastValidCalculatedLocation() const override;
    std::shared_ptr<ZLVCalculatedLocation> currentCalculatedLocation() const override;
    // The engine's state, 0 for a value outside 1 to 6; waits for the engine's queue.
    ZLVPositioningServiceState serviceState() const override;

    // For position simulators: publishes a location made outside the engine, announced to the delegates
    // like the engine's own, later, on the engine's queue. The first one stops the engine's own
    // positioning until restartListeningToDataSupplier. The engine drops a location that is not valid
    // for its type (logging why) - but that location has stopped the engine's own positioning all the
    // same, which the debug tools rely on. An empty location is ignored.
    void processExternalCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location);
    // Resumes the engine's own positioning after external locations; while it runs, the engine only
    // warns. Waits for the engine's queue.
    void restartListeningToDataSupplier();

private:
    explicit ZLVPositionManager(std::shared_ptr<__ZLVPositionManager> cpp);

    const std::shared_ptr<__ZLVPositionManager> _cpp;
    ZLVListenerWrapperSet<ZLVPositionManagerDelegate, __ZLVPositionManagerListenerWrapper> _listenerWrappers;
};
