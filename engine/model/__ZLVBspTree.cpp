#include "engine/model/__ZLVBspTree.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <random>
#include <type_traits>

namespace {

// A stack that lives in the caller's frame up to N entries and spills to the heap beyond, so the
// walks stay allocation-free on trees of ordinary depth and still survive degenerate ones.
template <typename T, size_t N> class WalkStack {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    bool empty() const { return _size == 0; }
    void push(const T& value) {
        if (_size < N) {
            ::new (slot(_size)) T(value);
        } else {
            _spill.push_back(value);
        }
        ++_size;
    }
    T pop() {
        --_size;
        if (_size < N) {
            return *std::launder(reinterpret_cast<T*>(slot(_size)));
        }
        T value = _spill.back();
        _spill.pop_back();
        return value;
    }

private:
    // Raw storage: entries are written before they are read, so nothing is zeroed per walk.
    void* slot(size_t i) { return _inline + i * sizeof(T); }

    alignas(T) unsigned char _inline[N * sizeof(T)];
    std::vector<T> _spill;
    size_t _size = 0;
};

constexpr size_t kInlineDepth = 64;

// A piece of a segment on its way down the tree: at `node` next, or, once `node` is kNone, out of
// the tree with the flag `inside` (the side of the last node it passed).
struct Task {
    int32_t node;
    bool inside;
    __ZLVLine segment;
};

bool isUsableWall(const __ZLVLine& wall) {
    const double length = wall.getLength();
    return length > 0 && std::isfinite(length);
}

void collectRing(const std::vector<__ZLVPoint>& ring, std::vector<__ZLVLine>& walls) {
    for (size_t i = 0; i < ring.size(); ++i) {
        const __ZLVLine wall(ring[i], ring[(i + 1) % ring.size()]);
        // A repeated vertex or a one-point ring has no line to divide by.
        if (isUsableWall(wall)) {
            walls.push_back(wall);
        }
    }
}

double centrality(const __ZLVLine& wall) {
    return (std::hypot(wall.getStartX(), wall.getStartY()) + std::hypot(wall.getEndX(), wall.getEndY())) /
           wall.getLength();
}

} // namespace

__ZLVBspTree::__ZLVBspTree(const __ZLVMultiPolygon& polygons, int buildOrder)
    : __ZLVBspTree(polygons, buildOrder, buildOrder == Shuffled ? std::random_device{}() : 0u) {}

__ZLVBspTree::__ZLVBspTree(const __ZLVMultiPolygon& polygons, int buildOrder, uint32_t shuffleSeed) {
    build(polygons, buildOrder, shuffleSeed);
}

void __ZLVBspTree::build(const __ZLVMultiPolygon& polygons, int buildOrder, uint32_t shuffleSeed) {
    std::vector<__ZLVLine> walls;
    for (const auto& polygon : polygons) {
        collectRing(polygon.getOuter(), walls);
        for (const auto& inner : polygon.getInners()) {
            collectRing(inner, walls);
        }
    }

    if (buildOrder == SortedByCentrality) {
        std::vector<std::pair<double, __ZLVLine>> keyed;
        keyed.reserve(walls.size());
        for (const auto& wall : walls) {
            keyed.emplace_back(centrality(wall), wall);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < walls.size(); ++i) {
            walls[i] = keyed[i].second;
        }
    } else if (buildOrder == Shuffled) {
        std::mt19937 generator(shuffleSeed);
        std::shuffle(walls.begin(), walls.end(), generator);
    }

    _nodes.reserve(walls.size());
    for (const auto& wall : walls) {
        insert(wall);
    }
}

void __ZLVBspTree::insert(const __ZLVLine& wall) {
    if (_nodes.empty()) {
        _nodes.emplace_back(wall);
        return;
    }
    // A piece descends in place until it finds an empty child to settle in; the back piece of a
    // spanning segment waits on the stack. Pieces of one wall always go to disjoint subtrees, so
    // the order in which they settle does not change the tree.
    WalkStack<Task, kInlineDepth> pending;
    // Goes on below `parent` on the chosen side, or settles there as a new node.
    const auto descend = [&](int32_t parent, bool toFront, const __ZLVLine& piece) -> int32_t {
        const int32_t child = toFront ? _nodes[parent].front : _nodes[parent].back;
        if (child != __ZLVBspNode::kNone) {
            return child;
        }
        const auto index = static_cast<int32_t>(_nodes.size());
        _nodes.emplace_back(piece); // may move the nodes: the parent is addressed by index
        (toFront ? _nodes[parent].front : _nodes[parent].back) = index;
        return __ZLVBspNode::kNone;
    };
    pending.push({0, false, wall});
    while (!pending.empty()) {
        Task task = pending.pop();
        while (task.node != __ZLVBspNode::kNone) {
            const int32_t parent = task.node;
            const auto c = _nodes[parent].classifySegment(task.segment);
            switch (c.side) {
            case __ZLVBspSide::Front:
                task.node = descend(parent, true, task.segment);
                break;
            case __ZLVBspSide::Back:
                task.node = descend(parent, false, task.segment);
                break;
            case __ZLVBspSide::Spanning: {
                const auto pieces = __ZLVBspNode::split(task.segment, c.d0, c.d1);
                const int32_t back = descend(parent, false, pieces.back);
                if (back != __ZLVBspNode::kNone) {
                    pending.push({back, false, pieces.back});
                }
                task = {descend(parent, true, pieces.front), false, pieces.front};
                break;
            }
            case __ZLVBspSide::On:
                // A wall on the line of an existing one running the same way adds nothing. One
                // running the other way (obstacles touching along a wall, a hairline gap between
                // two) goes to the front: its back side is the node's front, which is solid along
                // it, so no leaf may end on the node's front there.
                task.node = _nodes[parent].runsOpposite(task.segment) ? descend(parent, true, task.segment)
                                                                      : __ZLVBspNode::kNone;
                break;
            }
        }
    }
}

bool __ZLVBspTree::isPointInside(const __ZLVPoint& point) const {
    if (_nodes.empty()) {
        return false;
    }
    int32_t index = 0;
    for (;;) {
        const __ZLVBspNode& node = _nodes[index];
        const bool front = node.classifyPoint(point.getX(), point.getY()) == __ZLVBspSide::Front;
        const int32_t next = front ? node.front : node.back;
        if (next == __ZLVBspNode::kNone) {
            return !front;
        }
        index = next;
    }
}

bool __ZLVBspTree::intersects(const __ZLVLine& segment) const {
    if (_nodes.empty()) {
        return false;
    }
    // The answer is the OR over the branches the walk takes, so the visiting order does not matter.
    // Each branch descends in place; only the back pieces of spanning segments wait on the stack.
    WalkStack<Task, kInlineDepth> pending;
    pending.push({0, false, segment});
    while (!pending.empty()) {
        Task task = pending.pop();
        while (task.node != __ZLVBspNode::kNone) {
            const __ZLVBspNode& node = _nodes[task.node];
            const auto c = node.classifySegment(task.segment);
            switch (c.side) {
            case __ZLVBspSide::Front:
                task.node = node.front; // no front child: this branch stays in free space
                break;
            case __ZLVBspSide::On:
            case __ZLVBspSide::Back:
                if (node.back == __ZLVBspNode::kNone) {
                    return true;
                }
                task.node = node.back;
                break;
            case __ZLVBspSide::Spanning: {
                const auto pieces = __ZLVBspNode::split(task.segment, c.d0, c.d1);
                // Crossing the wall itself, or a back piece that ends in solid space.
                if (node.isStrictlyWithinWallBox(pieces.crossing) || node.back == __ZLVBspNode::kNone) {
                    return true;
                }
                pending.push({node.back, false, pieces.back});
                task = {node.front, false, pieces.front};
                break;
            }
            }
        }
    }
    return false;
}

template <typename Emit> void __ZLVBspTree::clip(const __ZLVLine& segment, Emit&& emit) const {
    if (_nodes.empty()) {
        return;
    }
    // A piece descends in place until it leaves the tree: past a front side without a child it is
    // outside, past a back side without a child inside. The back piece of a spanning segment waits
    // on the stack until the front piece's walk is complete, which keeps the walk's order.
    WalkStack<Task, kInlineDepth> pending;
    pending.push({0, false, segment});
    while (!pending.empty()) {
        Task task = pending.pop();
        while (task.node != __ZLVBspNode::kNone) {
            const __ZLVBspNode& node = _nodes[task.node];
            const auto c = node.classifySegment(task.segment);
            switch (c.side) {
            case __ZLVBspSide::Front:
                task = {node.front, false, task.segment};
                break;
            case __ZLVBspSide::On:
            case __ZLVBspSide::Back:
                task = {node.back, true, task.segment};
                break;
            case __ZLVBspSide::Spanning: {
                const auto pieces = __ZLVBspNode::split(task.segment, c.d0, c.d1);
                pending.push({node.back, true, pieces.back});
                task = {node.front, false, pieces.front};
                break;
            }
            }
        }
        if (!emit(task.segment, task.inside)) {
            return;
        }
    }
}

std::vector<__ZLVBspIntersection> __ZLVBspTree::getIntersections(const __ZLVLine& segment, bool merge) const {
    std::vector<__ZLVBspIntersection> pieces;
    clip(segment, [&](const __ZLVLine& piece, bool inside) {
        pieces.push_back({piece, inside});
        return true;
    });
    if (!merge || pieces.empty()) {
        return pieces;
    }

    const double sx = segment.getStartX();
    const double sy = segment.getStartY();
    const auto distanceFromStart = [sx, sy](const __ZLVBspIntersection& piece) {
        return std::fabs(piece.line.getStartX() - sx) + std::fabs(piece.line.getStartY() - sy);
    };
    std::sort(pieces.begin(), pieces.end(),
              [&](const auto& a, const auto& b) { return distanceFromStart(a) < distanceFromStart(b); });

    std::vector<__ZLVBspIntersection> merged;
    for (const auto& piece : pieces) {
        if (!merged.empty() && merged.back().isInside == piece.isInside) {
            merged.back().line = __ZLVLine(merged.back().line.getStart(), piece.line.getEnd());
        } else {
            merged.push_back(piece);
        }
    }
    return merged;
}

bool __ZLVBspTree::crossesObstacle(const __ZLVLine& segment) const {
    bool seen = false;
    bool first = false;
    bool differs = false;
    clip(segment, [&](const __ZLVLine&, bool inside) {
        if (!seen) {
            seen = true;
            first = inside;
            return true;
        }
        differs = inside != first;
        return !differs;
    });
    return differs;
}
