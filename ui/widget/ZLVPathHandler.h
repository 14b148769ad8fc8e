#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "api/ZLVGraphManagerDelegate.h"
#include "ui/kit/ZLVPredefinedPopup.h"

class ZLVGraphManagerInterface;
class ZLVLocationAware;
class ZLVMainLoop;
class ZLVPath;
class ZLVPathManagerInterface;
class ZLVPathSession;
class ZLVPositionManagerInterface;
class ZLVRunLoopTimer;
class ZLVSite;
struct ZLVPopupConfiguration;

// Turns one destination into a route or a started guidance session for the map widget's screens,
// waiting when necessary for the routing graph of the destination's site, for at most kTimeoutSeconds.
// A failure comes back as the popup the caller shows; nothing is logged.
//
// One request at a time: the caller makes one handler per request and keeps it until the completion
// ran. While a request waits the handler listens to the graph manager and a one-shot timer runs; when
// it is answered both end. Only the step of the pending request runs on a graph arrival.
//
// THE PATH MANAGER BLOCKS ITS CALLER: every route search and every session start runs on the main
// loop's global queue and its result comes back through the main operation queue; a handler released
// meanwhile calls nothing, and the answer of a request that a newer one replaced is dropped. Everything
// else happens on the main thread of the installed main loop (ZLVMainLoop); the graph manager's
// notification may come on any thread and is moved there first.
class ZLVPathHandler : public std::enable_shared_from_this<ZLVPathHandler> {
public:
    static constexpr double kTimeoutSeconds = 30.0;

    // A path and no popup, or no path and the popup to show.
    using PathCompletion =
        std::function<void(std::shared_ptr<ZLVPath>, std::shared_ptr<ZLVPopupConfiguration>)>;
    // A started session and no popup, or no session and the standard popup to show.
    using SessionCompletion =
        std::function<void(std::shared_ptr<ZLVPathSession>, std::optional<ZLVPredefinedPopup>)>;

    // A handler over the entry object's position, graph and path managers; none when one of them is
    // missing or the destination's location has no site.
    static std::shared_ptr<ZLVPathHandler> make(const std::shared_ptr<ZLVLocationAware>& destination);
    // The same over the managers given.
    static std::shared_ptr<ZLVPathHandler> make(const std::shared_ptr<ZLVLocationAware>& destination,
                                                std::shared_ptr<ZLVPositionManagerInterface> positionManager,
                                                std::shared_ptr<ZLVGraphManagerInterface> graphManager,
                                                std::shared_ptr<ZLVPathManagerInterface> pathManager);

    // Stops listening and stops the timer; no completion is called.
    ~ZLVPathHandler();
    ZLVPathHandler(const ZLVPathHandler&) = delete;
    ZLVPathHandler& operator=(const ZLVPathHandler&) = delete;

    // The route from the user's position to the destination. `completion` runs later on the main
    // thread, never inside this call.
    void calculatePath(PathCompletion completion);
    // A guidance session to the destination. `completion` runs inside this call when there is no valid
    // position, else later on the main thread.
    void preparePathSession(SessionCompletion completion);
    // The graph of `site` changed (any thread).
    void onGraphManagerChangedGraphForSite(const std::shared_ptr<ZLVSite>& site);

    const std::shared_ptr<ZLVLocationAware>& destination() const { return _destination; }
    const std::shared_ptr<ZLVSite>& destinationSite() const { return _destinationSite; }
    // Whether a request waits for its graph (main thread).
    bool isWaiting() const { return _pathCalculationHandler || _pathSessionPreparationHandler; }
    // The time-out of the waiting request, or the invalidated one of the last request.
    const std::shared_ptr<ZLVRunLoopTimer>& timer() const { return _timer; }

private:
    class GraphListener;

    ZLVPathHandler(std::shared_ptr<ZLVLocationAware> destination, std::shared_ptr<ZLVSite> destinationSite,
                   std::shared_ptr<ZLVPositionManagerInterface> positionManager,
                   std::shared_ptr<ZLVGraphManagerInterface> graphManager,
                   std::shared_ptr<ZLVPathManagerInterface> pathManager);

    // The two observed fields: storing invalidates the timer, then an empty value stops listening and a
    // set one listens and arms a new time-out that runs the field's step.
    void setPathCalculationHandler(PathCompletion completion);
    void setPathSessionPreparationHandler(SessionCompletion completion);
    void invalidateTimer();
    void armTimeout(void (ZLVPathHandler::*step)());
    void listen(bool on);
    bool graphIsPresent() const;

    // The route of the pending route request, searched off the main thread; with the pending request's
    // completion taken, so the answer never waits on the time-out. `checkLocation` chooses the popup for
    // no path by the user's position (the first request); the later steps answer noPathError.
    void searchPath(PathCompletion completion, bool checkLocation);
    // The session of the pending guidance request, started off the main thread.
    void startSession(SessionCompletion completion);
    // Runs `work` (a blocking path manager call) on the global queue and `answer` with its result on the
    // main thread, unless the handler is gone or a newer request began meanwhile.
    template <typename Result>
    void offMainThread(std::function<Result(ZLVPathManagerInterface&)> work,
                       std::function<void(ZLVPathHandler&, Result)> answer);
    void routeStep();
    void sessionStep();
    std::shared_ptr<ZLVPopupConfiguration> noPathPopup() const;

    const std::shared_ptr<ZLVLocationAware> _destination;
    const std::shared_ptr<ZLVSite> _destinationSite;
    const std::shared_ptr<ZLVPositionManagerInterface> _positionManager;
    const std::shared_ptr<ZLVGraphManagerInterface> _graphManager;
    const std::shared_ptr<ZLVPathManagerInterface> _pathManager;
    // The registration the graph manager holds weakly; it forwards to this handler while it lives.
    std::shared_ptr<GraphListener> _listener;
    bool _listening = false;

    // Main thread only.
    uint64_t _request = 0; // counts the requests; an off-thread answer carries the number it belongs to
    std::shared_ptr<ZLVRunLoopTimer> _timer;
    PathCompletion _pathCalculationHandler;
    SessionCompletion _pathSessionPreparationHandler;
};
