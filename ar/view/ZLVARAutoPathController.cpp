/*
 * Expands short tables of rows into node lists and plays them back as a simulated walk. Each start
 * function builds a Walk and passes it to start, which replaces the running timer and fires the
 * first tick at once. A tick shows the current path first and only then changes the walk for the
 * next tick. The Walk belongs to the timer's task, while the controller keeps only the timer to
 * stop it by. A walking mode ends itself when its list is down to three nodes; a still mode
 * repeats its path until stop or another start.
 */
#include "ar/view/ZLVARAutoPathController.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "ar/view/ZLVARAutoPathControllerDelegate.h"
#include "ar/view/ZLVARDebugControllerDelegate.h"
#include "ar/view/ZLVARDebugNode.h"
#include "ar/view/ZLVARDebugPath.h"
#include "ar/view/ZLVARDebugPortalNode.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"

namespace {

using Nodes = std::vector<std::shared_ptr<ZLVARDebugNode>>;

// The name is a bare pointer that rows copy around, so it has to point at text that outlives them,
// such as the literals below.
struct Building {
    int32_t identifier;
    const char* name;
};
// kA and kBuildingA share identifier 1 and differ only in the name, so a comparison of identifiers
// sees one building in both.
constexpr Building kA{1, "A"};
constexpr Building kBuildingA{1, "Building A"};
constexpr Building kBuildingB{2, "Building B"};

// Any level but 0, negative ones included, gets the first-floor name; the tables here use only 0
// and 1.
const char* levelNameOf(int32_t level) {
    return level == 0 ? "Ground Floor" : "First Floor";
}

// One row of a walk's table: `count` nodes from (x, firstZ) on, `zStep` metres apart; a portal when
// `portalName` is given.
struct Row {
    int count;
    float x;
    float firstZ;
    // Without effect in a row of one node, where index 0 multiplies it away; such rows pass 0.
    float zStep;
    int32_t level;
    Building building;
    const char* portalName = nullptr;
    ZLVARViewPortalType type = ZLVARViewPortalType::unknown;
};

// Row order is path order. A row of 8 nodes from z 0 with step 4 gives z 0, 4, 8 and so on up to
// 28, and the next row continues by its own firstZ (32 in the level change). Nothing here checks
// for gaps or overlaps between rows.
Nodes nodesOf(const std::vector<Row>& rows) {
    Nodes nodes;
    for (const auto& row : rows) {
        for (int index = 0; index < row.count; ++index) {
            const float z = row.firstZ + row.zStep * static_cast<float>(index);
            if (row.portalName != nullptr) {
                nodes.push_back(std::make_shared<ZLVARDebugPortalNode>(
                    row.x, 0.0F, z, row.level, levelNameOf(row.level), row.building.identifier,
                    row.building.name, row.portalName, row.type));
            } else {
                nodes.push_back(std::make_shared<ZLVARDebugNode>(row.x, 0.0F, z, row.level,
                                                                 levelNameOf(row.level),
                                                                 row.building.identifier, row.building.name));
            }
        }
    }
    return nodes;
}

// Eight nodes on the ground floor, then a pair of portals up to the first floor and six nodes there;
// `first` and `second` are the buildings on either side of the pair.
std::vector<Row> levelChangeRows(ZLVARViewPortalType type, Building first, Building second) {
    // This makes 16 nodes with the portals at indexes 8 and 9 (z 32 and 36). Level and building
    // change between those two nodes and nowhere else.
    return {
        {8, 0.0F, 0.0F, 4.0F, 0, first},
        {1, 0.0F, 32.0F, 0.0F, 0, first, "Ramp", type},
        {1, 0.0F, 36.0F, 0.0F, 1, second, "Ramp", type},
        {6, 0.0F, 40.0F, 4.0F, 1, second},
    };
}

// The corrections walk: out to the right and back, 15 points.
std::vector<Row> pathCorrectionsRows() {
    // Each pair is {x, z}: x climbs by 0.4 to 2.8 at the eighth point and falls back to 0, while z
    // grows by 0.4 per point on the way out and by 1 on the way back.
    constexpr std::pair<float, float> kPoints[] = {
        {0.0F, 0.0F}, {0.4F, 0.4F}, {0.8F, 0.8F}, {1.2F, 1.2F}, {1.6F, 1.6F},
        {2.0F, 2.0F}, {2.4F, 2.4F}, {2.8F, 2.8F}, {2.4F, 3.8F}, {2.0F, 4.8F},
        {1.6F, 5.8F}, {1.2F, 6.8F}, {0.8F, 7.8F}, {0.4F, 8.8F}, {0.0F, 9.8F},
    };
    std::vector<Row> rows;
    for (const auto& [x, z] : kPoints) {
        rows.push_back({1, x, z, 0.0F, 0, kBuildingB});
    }
    return rows;
}

// Changes the nodes in place. They are shared, so a walk's portal pointer follows the moves for as
// long as the portal is in the list.
void moveAll(const Nodes& nodes, float by) {
    for (const auto& node : nodes) {
        node->setZ(node->z() + by);
    }
}

} // namespace

// A walk's own state, held by its timer's task, so that each timer runs the walk it was made for.
struct ZLVARAutoPathController::Walk {
    // What a walk does after showing its path.
    enum class Step { advance, holdAtPortal, turnBack, none };

    Step step = Step::none;
    Nodes nodes;                          // the walking modes' current list
    // Set only by still(); a non-null path is what makes tick show it and return before any step.
    std::shared_ptr<ZLVARDebugPath> path; // the still modes' one path
    std::shared_ptr<ZLVARDebugNode> portal;
    int holds = 0;
    bool turningBack = false;
    Nodes returnNodes; // turn back: the nodes to bring back, in path order
    // Weak, because the timer's task owns the walk: a strong pointer would make the two keep each
    // other alive.
    std::weak_ptr<ZLVRunLoopTimer> timer;

    // Collects the nodes ahead of the first portal and stops there, so the cancel walk gets 9
    // return nodes. Without a portal, returnNodes ends up with the full list, which the advance
    // step does not read.
    static std::shared_ptr<Walk> walking(Step step, Nodes nodes) {
        auto walk = std::make_shared<Walk>();
        walk->step = step;
        walk->nodes = std::move(nodes);
        for (const auto& node : walk->nodes) {
            if (node->isPortal()) {
                walk->portal = node;
                break;
            }
            walk->returnNodes.push_back(node);
        }
        return walk;
    }
    static std::shared_ptr<Walk> still(Nodes nodes) {
        auto walk = std::make_shared<Walk>();
        walk->path = std::make_shared<ZLVARDebugPath>(std::move(nodes));
        return walk;
    }

    bool portalAtHead() const { return portal && !nodes.empty() && nodes.front()->isSameLocation(*portal); }
    // Needs a non-empty list; tick sees to that by ending the walk at three nodes. The front node
    // is dropped before the move and so keeps z 0, the place where stepBack later needs it.
    void advance() {
        nodes.erase(nodes.begin());
        moveAll(nodes, -kStepLength);
    }
    // One node of the way back: everything 4 m further, the last node left behind in front again.
    void stepBack() {
        // Moving before inserting leaves the returning node at z 0 and puts the former front node
        // at 4. The caller makes sure returnNodes is not empty.
        moveAll(nodes, kStepLength);
        nodes.insert(nodes.begin(), returnNodes.back());
        returnNodes.pop_back();
    }
    void takeStep() {
        switch (step) {
        case Step::advance:
            advance();
            return;
        case Step::holdAtPortal:
            // The portal is shown at the head three times: two ticks only count, the third
            // advances. The count is not reset, so the second portal of the pair is passed without
            // a hold, whatever the location test says of it.
            if (portalAtHead() && holds < kPortalHolds) {
                ++holds;
            } else {
                advance();
            }
            return;
        // In the cancel walk nine advances bring the portal to the head, then nine steps back, one
        // per tick, restore the first list. When the portal is reached again returnNodes is empty,
        // so the walk holds for two ticks and goes on to the other floor.
        case Step::turnBack:
            if (turningBack) {
                if (!returnNodes.empty()) {
                    stepBack();
                    // Cleared together with the last return node, so that the next tick advances.
                    // Left set, the walk would stand still, since an empty list skips stepBack.
                    turningBack = !returnNodes.empty();
                }
            } else if (portalAtHead() && holds < kPortalHolds) {
                if (returnNodes.empty()) {
                    ++holds;
                } else {
                    stepBack();
                    turningBack = true;
                }
            } else {
                advance();
            }
            return;
        case Step::none:
            return;
        }
    }
};

ZLVARAutoPathController::ZLVARAutoPathController() = default;

ZLVARAutoPathController::~ZLVARAutoPathController() {
    // The main loop holds the timer: without this it would keep ticking for nothing.
    if (_autoPathTimer) {
        _autoPathTimer->invalidate();
    }
}

// Eight nodes lose one per tick, so the sixth tick shows three and ends the walk, about 15 seconds
// after the start.
void ZLVARAutoPathController::startStandard() {
    start(Walk::walking(Walk::Step::advance, nodesOf({{8, 0.0F, 0.0F, 4.0F, 0, kA}})));
}

// The 16 nodes need 13 advances and two holds to come down to three, so the 16th tick ends the
// walk.
void ZLVARAutoPathController::startLevelChange() {
    start(
        Walk::walking(Walk::Step::holdAtPortal, nodesOf(levelChangeRows(ZLVARViewPortalType::ramp, kA, kA))));
}

void ZLVARAutoPathController::startLevelChangeCancel() {
    start(Walk::walking(Walk::Step::turnBack,
                        nodesOf({
                            {9, 0.0F, 0.0F, 4.0F, 0, kA},
                            {1, 0.0F, 36.0F, 0.0F, 0, kA, "Stairs", ZLVARViewPortalType::stairs},
                            {1, 0.0F, 40.0F, 0.0F, 1, kA, "Stairs", ZLVARViewPortalType::stairs},
                            {6, 0.0F, 44.0F, 4.0F, 1, kA},
                        })));
}

void ZLVARAutoPathController::startBuildingChange() {
    start(Walk::walking(Walk::Step::holdAtPortal, nodesOf(levelChangeRows(ZLVARViewPortalType::interBuilding,
                                                                          kBuildingA, kBuildingB))));
}

void ZLVARAutoPathController::startPathCorrections() {
    start(Walk::still(nodesOf(pathCorrectionsRows())));
}

void ZLVARAutoPathController::startStaticPath() {
    start(Walk::still(nodesOf({{8, 0.0F, 0.0F, 2.0F, 0, kA}})));
}

void ZLVARAutoPathController::start(std::shared_ptr<Walk> walk) {
    // One walk at a time: a timer left running could not be stopped any more.
    if (_autoPathTimer) {
        _autoPathTimer->invalidate();
        _autoPathTimer = nullptr;
    }
    // By now the earlier walk is stopped, so without a loop the controller is left with no walk
    // and a null timer.
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_LOG_ERROR("AR auto path: no main loop is installed, the walk does not run");
        return;
    }
    // The task owns the walk but not the controller: a strong capture would close a cycle through
    // _autoPathTimer, and the destructor that stops the timer would not run.
    _autoPathTimer = loop->scheduleTimer(kTickIntervalSeconds, true, [weakSelf = weak_from_this(), walk] {
        if (const auto self = weakSelf.lock()) {
            self->tick(*walk);
        }
    });
    // Has to come before fire, which runs the first tick: tick stops its timer through this
    // pointer.
    walk->timer = _autoPathTimer;
    _autoPathTimer->fire();
}

void ZLVARAutoPathController::tick(Walk& walk) {
    if (walk.path) {
        show(walk.path);
        return;
    }
    show(std::make_shared<ZLVARDebugPath>(walk.nodes));
    // An equality test is enough because every walking list starts above three nodes and an
    // advance removes exactly one. A new walk has to keep to that.
    if (walk.nodes.size() == kNodesLeftAtTheEnd) {
        reachDestination();
        // Stops the timer this walk runs on, not _autoPathTimer, which may have been replaced if
        // the screen's calls above led to another start. The member keeps pointing at the ended
        // timer until stop or the next start.
        if (const auto timer = walk.timer.lock()) {
            timer->invalidate();
        }
        return;
    }
    walk.takeStep();
}

void ZLVARAutoPathController::show(const std::shared_ptr<const ZLVARViewPath>& path) const {
    if (const auto debugController = delegate()) {
        if (const auto screen = debugController->delegate()) {
            screen->useDebugPath(path);
        }
    }
}

void ZLVARAutoPathController::reachDestination() const {
    if (const auto debugController = delegate()) {
        if (const auto screen = debugController->delegate()) {
            screen->setState(ZLVARViewControllerState::destinationReached);
        }
    }
}

// Can be called with no walk running. After a walk that ended by itself the timer is still set and
// is invalidated once more here.
void ZLVARAutoPathController::stop() {
    if (_autoPathTimer) {
        _autoPathTimer->invalidate();
    }
    _autoPathTimer = nullptr;
    _path = nullptr;
}
