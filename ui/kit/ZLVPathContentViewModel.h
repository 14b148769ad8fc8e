#pragma once

#include "ui/kit/ZLVContentViewModel.h"
#include "ui/kit/ZLVDebugFacades.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ZLVLevel;
class ZLVPathSession;
class ZLVPoi;

// The debug list of walks from one level (the widget's) to each level of its building, one row per
// target level "L<from> -> L<to>". A tap looks for a route from one of the starting level's beacons to
// a point of interest of the target level; on the first one found the position simulator starts
// sending from that beacon, guidance starts towards that point of interest, and the session and the
// point of interest go to the joystick. A starting level without beacons starts guidance from the
// present position to the first point of interest of the target level that a session can reach.
//
// THE TAP RUNS ROUTE SEARCHES ON THE CALLING THREAD (the path facade blocks until its queue has run
// them): a debug tool's price for answering at once. Main thread only; made in a shared pointer.
class ZLVPathContentViewModel : public ZLVContentViewModel,
                                public std::enable_shared_from_this<ZLVPathContentViewModel> {
public:
    using PathTapHandler = std::function<void(const std::shared_ptr<ZLVPathSession>& session,
                                              const std::shared_ptr<ZLVPoi>& poi)>;

    static std::shared_ptr<ZLVPathContentViewModel> initWithLevel(std::shared_ptr<ZLVLevel> level);
    static std::shared_ptr<ZLVPathContentViewModel> initWithLevel(std::shared_ptr<ZLVLevel> level,
                                                                  ZLVDebugFacades facades);
    // Use initWithLevel; public for std::make_shared.
    ZLVPathContentViewModel(std::shared_ptr<ZLVLevel> level, ZLVDebugFacades facades);

    const std::shared_ptr<ZLVLevel>& level() const { return _level; }
    // The levels of the level's building, in its order (none once the engine dropped the building).
    const std::vector<std::shared_ptr<ZLVLevel>>& levels() const { return _levels; }
    const PathTapHandler& pathTapHandler() const { return _pathTapHandler; }
    void setPathTapHandler(PathTapHandler handler) { _pathTapHandler = std::move(handler); }

    std::string title() const override { return "Paths"; }
    const std::vector<ZLVContentItem>& items() override;
    std::string tableAccessibilityIdentifier() const override { return "paths-table"; }
    ItemTapHandler itemTapHandler() override;

private:
    // Whether the list closes.
    bool tap(size_t row);
    std::vector<std::shared_ptr<ZLVPoi>> poisOf(const std::shared_ptr<ZLVLevel>& level) const;

    const std::shared_ptr<ZLVLevel> _level;
    const ZLVDebugFacades _facades;
    std::vector<std::shared_ptr<ZLVLevel>> _levels;
    std::optional<std::vector<ZLVContentItem>> _items;
    PathTapHandler _pathTapHandler;
};
