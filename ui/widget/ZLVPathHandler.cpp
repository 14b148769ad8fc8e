/*
 * Searches a route or starts a path session to one destination, waiting first for the graph of the
 * destination's site if it is absent. A request stores its completion, listens for graph changes
 * and arms a timeout; with the graph present it goes straight on, otherwise the graph's arrival or
 * the timeout runs the matching step. The path manager then works on a global queue and the answer
 * returns through the main loop. Both kinds of request share one timer, one listening flag and the
 * _request counter, which drops answers that a newer request has overtaken.
 */
#include "ui/widget/ZLVPathHandler.h"

#include <utility>

#include "api/Zelvor.h"
#include "api/managers/ZLVGraphManager.h"
#include "api/managers/ZLVGraphManagerInterface.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPathManagerInterface.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/managers/ZLVPositionManagerInterface.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVLocationAware.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVSite.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVDispatchQueue.h"
#include "engine/model/__ZLVLocation.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "ui/kit/ZLVPopupConfiguration.h"

// What the graph manager holds (weakly): it forwards to the handler while the handler lives, so the
// handler can still unregister it from its destructor.
class ZLVPathHandler::GraphListener final : public ZLVGraphManagerDelegate {
public:
    explicit GraphListener(std::weak_ptr<ZLVPathHandler> handler) : _handler(std::move(handler)) {}

    void onGraphManagerChangedGraphForSite(const std::shared_ptr<ZLVSite>& site) override {
        // The lock keeps the handler alive for the length of the call. Once its destructor has
        // begun the lock yields null, so a late notification does nothing.
        if (const auto handler = _handler.lock()) {
            handler->onGraphManagerChangedGraphForSite(site);
        }
    }

private:
    const std::weak_ptr<ZLVPathHandler> _handler;
};

namespace {

std::shared_ptr<ZLVSite> siteOf(const std::shared_ptr<ZLVLocationAware>& object) {
    // A null object, a missing location and a location without a site all end in null, so callers
    // need a single test.
    const auto location = object ? object->location() : nullptr;
    return location ? location->site() : nullptr;
}

// The site of the place: its record's, else the identifier the place keeps (a calculated location holds
// no site record); none when neither is set.
std::optional<int32_t> siteIdentifierOf(const std::shared_ptr<ZLVLocationAware>& object) {
    const auto location = object ? object->location() : nullptr;
    if (!location) {
        return std::nullopt;
    }
    if (const auto site = location->site()) {
        return site->internalIdentifier();
    }
    // A location without an engine object counts as unset too, so kUnset never leaves this
    // function as if it were a real identifier.
    const int32_t identifier = location->cppLocation() ? location->cppLocation()->getSiteId() : ZLV::kUnset;
    return identifier == ZLV::kUnset ? std::nullopt : std::optional<int32_t>(identifier);
}

} // namespace

std::shared_ptr<ZLVPathHandler> ZLVPathHandler::make(const std::shared_ptr<ZLVLocationAware>& destination) {
    const auto entry = Zelvor::shared();
    return make(destination, entry->positionManager(), entry->graphManager(), entry->pathManager());
}

std::shared_ptr<ZLVPathHandler>
ZLVPathHandler::make(const std::shared_ptr<ZLVLocationAware>& destination,
                     std::shared_ptr<ZLVPositionManagerInterface> positionManager,
                     std::shared_ptr<ZLVGraphManagerInterface> graphManager,
                     std::shared_ptr<ZLVPathManagerInterface> pathManager) {
    auto site = siteOf(destination);
    // The site is required up front because graphIsPresent reads its identifier without a null
    // check; callers get null for a destination that has no site.
    if (!site || !positionManager || !graphManager || !pathManager) {
        return nullptr;
    }
    std::shared_ptr<ZLVPathHandler> handler(
        new ZLVPathHandler(destination, std::move(site), std::move(positionManager), std::move(graphManager),
                           std::move(pathManager)));
    // The listener needs a weak pointer to the handler, which exists only once a shared_ptr owns
    // it, so this cannot happen in the constructor. The handler owns the listener and the listener
    // refers back weakly, so the two form no ownership cycle.
    handler->_listener = std::make_shared<GraphListener>(handler);
    return handler;
}

ZLVPathHandler::ZLVPathHandler(std::shared_ptr<ZLVLocationAware> destination,
                               std::shared_ptr<ZLVSite> destinationSite,
                               std::shared_ptr<ZLVPositionManagerInterface> positionManager,
                               std::shared_ptr<ZLVGraphManagerInterface> graphManager,
                               std::shared_ptr<ZLVPathManagerInterface> pathManager)
    : _destination(std::move(destination)), _destinationSite(std::move(destinationSite)),
      _positionManager(std::move(positionManager)), _graphManager(std::move(graphManager)),
      _pathManager(std::move(pathManager)) {}

ZLVPathHandler::~ZLVPathHandler() {
    if (_listener) {
        _graphManager->removeListener(_listener);
    }
    invalidateTimer();
}

void ZLVPathHandler::calculatePath(PathCompletion completion) {
    // Raising the counter makes any answer still under way stale. If a search started under 1 and
    // this call makes it 2, the first answer finds 1 != 2 and its completion is not called.
    ++_request;
    invalidateTimer();
    // The completion is stored and the listener registered before the graph is looked up, so a
    // graph that arrives between the two steps is still noticed. A copy is stored because the
    // original is needed below when no wait is required.
    setPathCalculationHandler(completion);
    if (!graphIsPresent()) {
        return;
    }
    invalidateTimer();
    // The wait is called off before the search starts; otherwise the timeout or a graph change
    // would run routeStep and search a second time for the same completion.
    setPathCalculationHandler(nullptr);
    searchPath(std::move(completion), true);
}

void ZLVPathHandler::preparePathSession(SessionCompletion completion) {
    ++_request;
    const auto current = _positionManager->currentCalculatedLocation();
    // Without a valid position the completion is called at once, inside this call, and neither
    // listener nor timer is set up.
    if (!current || !current->isValid()) {
        completion(nullptr, ZLVPredefinedPopup::noLocationError);
        return;
    }
    invalidateTimer();
    setPathSessionPreparationHandler(completion);
    if (!graphIsPresent()) {
        return;
    }
    invalidateTimer();
    setPathSessionPreparationHandler(nullptr);
    startSession(std::move(completion));
}

void ZLVPathHandler::onGraphManagerChangedGraphForSite(const std::shared_ptr<ZLVSite>& site) {
    const auto destinationSite = siteOf(_destination);
    // Changes to other sites are ignored, and so is a change that leaves the destination's site
    // without content; the request then goes on waiting.
    if (!destinationSite || !site || !destinationSite->isEqual(*site) || !graphIsPresent()) {
        return;
    }
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        return;
    }
    // The step runs later from the main loop, not inside the notification. The strong reference
    // keeps the handler alive until then, and the pending completions are tested at that point
    // because the timeout may have taken them meanwhile.
    loop->post([handler = shared_from_this()] {
        // Only the pending request's step runs: a step nobody waits for would start a session (which
        // the guidance screens would then follow) or search a route for nothing.
        if (handler->_pathCalculationHandler) {
            handler->routeStep();
        }
        if (handler->_pathSessionPreparationHandler) {
            handler->sessionStep();
        }
    });
}

void ZLVPathHandler::setPathCalculationHandler(PathCompletion completion) {
    // A null completion ends the wait: timer stopped, listener removed. Setting a new one restarts
    // the full timeout.
    invalidateTimer();
    _pathCalculationHandler = std::move(completion);
    if (_pathCalculationHandler) {
        listen(true);
        armTimeout(&ZLVPathHandler::routeStep);
    } else {
        listen(false);
    }
}

void ZLVPathHandler::setPathSessionPreparationHandler(SessionCompletion completion) {
    invalidateTimer();
    _pathSessionPreparationHandler = std::move(completion);
    if (_pathSessionPreparationHandler) {
        listen(true);
        armTimeout(&ZLVPathHandler::sessionStep);
    } else {
        listen(false);
    }
}

void ZLVPathHandler::invalidateTimer() {
    if (_timer) {
        // The timer object stays in _timer afterwards, so it can be invalidated several times
        // over, as happens within a single calculatePath call.
        _timer->invalidate();
    }
}

// On expiry the timer runs the same step as the graph's arrival, so a request that has waited too
// long still asks the path manager and gets its answer from there. The weak reference keeps a
// pending timer from prolonging the handler's life.
void ZLVPathHandler::armTimeout(void (ZLVPathHandler::*step)()) {
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        return;
    }
    auto timer = loop->scheduleTimer(kTimeoutSeconds, false, [weak = weak_from_this(), step] {
        if (const auto handler = weak.lock()) {
            (handler.get()->*step)();
        }
    });
    invalidateTimer();
    _timer = std::move(timer);
}

void ZLVPathHandler::listen(bool on) {
    // Keeps registrations paired: clearing a completion twice removes the listener once, and
    // replacing a pending one does not add it again.
    if (on == _listening) {
        return;
    }
    _listening = on;
    if (on) {
        _graphManager->addListener(_listener);
    } else {
        _graphManager->removeListener(_listener);
    }
}

bool ZLVPathHandler::graphIsPresent() const {
    return _graphManager->hasContentForSite(_destinationSite->internalIdentifier());
}

// Runs work on the global queue and hands its result to answer on the main loop. The request
// number is copied here, before the job is queued, so it names the request that asked for the
// work. The path manager is held strongly, so the job can use it even if the handler goes away
// midway.
template <typename Result>
void ZLVPathHandler::offMainThread(std::function<Result(ZLVPathManagerInterface&)> work,
                                   std::function<void(ZLVPathHandler&, Result)> answer) {
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        return;
    }
    // The job holds the handler weakly and skips the call once it is gone. The answer always goes back to
    // the main thread, so the caller's completion is released there too.
    loop->globalQueue()->dispatch([weak = weak_from_this(), request = _request, pathManager = _pathManager,
                                   work = std::move(work), answer = std::move(answer), loop]() mutable {
        Result result = weak.expired() ? Result() : work(*pathManager);
        loop->addOperation([weak, request, answer = std::move(answer), result = std::move(result)] {
            // The handler is locked for the whole answer, so the completion may drop the caller's
            // last reference to it without destroying it under the running code.
            const auto handler = weak.lock();
            if (handler && handler->_request == request) {
                answer(*handler, result);
            }
        });
    });
}

// checkLocation is true when the graph was there at once, and a failure is then explained by the
// user's position. After a wait it is false and a failure gives the plain no-path popup. The
// completion receives either a path or a popup, with the other one null.
void ZLVPathHandler::searchPath(PathCompletion completion, bool checkLocation) {
    offMainThread<std::shared_ptr<ZLVPath>>(
        [destination = _destination](ZLVPathManagerInterface& paths) {
            return paths.calculatePathToNearestLocationInArray({destination});
        },
        [completion = std::move(completion), checkLocation](ZLVPathHandler& handler,
                                                            std::shared_ptr<ZLVPath> path) {
            if (path) {
                completion(std::move(path), nullptr);
            } else {
                completion(nullptr,
                           checkLocation
                               ? handler.noPathPopup()
                               : ZLVPredefinedPopup(ZLVPredefinedPopup::noPathError).configuration());
            }
        });
}

void ZLVPathHandler::startSession(SessionCompletion completion) {
    offMainThread<std::shared_ptr<ZLVPathSession>>(
        [destination = _destination](ZLVPathManagerInterface& paths) {
            return paths.startPathSessionWithDestinations({destination});
        },
        [completion = std::move(completion)](ZLVPathHandler&, std::shared_ptr<ZLVPathSession> session) {
            if (session) {
                completion(std::move(session), std::nullopt);
            } else {
                completion(nullptr, ZLVPredefinedPopup::noPathError);
            }
        });
}

void ZLVPathHandler::routeStep() {
    // Taking the completion out first lets only one of timeout and graph change use it; the later
    // one finds it empty. A moved-from std::function has an unspecified state, so the null set
    // below is what truly empties it.
    PathCompletion completion = std::move(_pathCalculationHandler);
    invalidateTimer();
    setPathCalculationHandler(nullptr);
    if (completion) {
        searchPath(std::move(completion), false);
    }
}

void ZLVPathHandler::sessionStep() {
    // Same hand-over as in routeStep: the completion is taken, the wait is ended, and only then
    // does the session start.
    SessionCompletion completion = std::move(_pathSessionPreparationHandler);
    invalidateTimer();
    setPathSessionPreparationHandler(nullptr);
    if (completion) {
        startSession(std::move(completion));
    }
}

std::shared_ptr<ZLVPopupConfiguration> ZLVPathHandler::noPathPopup() const {
    const auto current = _positionManager->currentCalculatedLocation();
    // The position is read when the answer arrives, not when the search began, so the popup
    // reflects where the user is now.
    if (!current || !current->isGeoValid()) {
        return ZLVPredefinedPopup::locationProblemPopup();
    }
    const auto userSite = siteIdentifierOf(current);
    const auto destinationSite = siteIdentifierOf(_destination);
    // Compares optionals: sites 7 and 7 give noPathError, 7 and 9 give locationOffSite. A user
    // position without a site also counts as off site when the destination has one, while two
    // unset sites compare equal.
    return ZLVPredefinedPopup(userSite == destinationSite ? ZLVPredefinedPopup::noPathError
                                                          : ZLVPredefinedPopup::locationOffSite)
        .configuration();
}
