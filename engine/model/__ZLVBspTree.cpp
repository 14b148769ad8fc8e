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

struct Task {
    int32_t node; // __ZLVBspNode::kNone: emit the segment as it is
    bool inside;  // the flag to emit with when node is kNone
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
    // Pieces of one wall always go to disjoint subtrees, so the order in which pending pieces are
    // placed does not change the tree.
    WalkStack<Task, kInlineDepth> pending;
    pending.push({0, false, wall});
    const auto place = [&](int32_t child, bool isFront, int32_t parent, const __ZLVLine& piece) {
        if (child != __ZLVBspNode::kNone) {
            pending.push({child, false, piece});
            return;
        }
        const auto index = static_cast<int32_t>(_nodes.size());
        _nodes.emplace_back(piece); // may move the nodes: address the parent by index afterwards
        (isFront ? _nodes[parent].front : _nodes[parent].back) = index;
    };
    while (!pending.empty()) {
        const Task task = pending.pop();
        const __ZLVBspNode& node = _nodes[task.node];
        const auto c = node.classifySegment(task.segment);
        switch (c.side) {
        case __ZLVBspSide::Front:
            place(node.front, true, task.node, task.segment);
            break;
        case __ZLVBspSide::Back:
            place(node.back, false, task.node, task.segment);
            break;
        case __ZLVBspSide::Spanning: {
            const auto pieces = __ZLVBspNode::split(task.segment, c.d0, c.d1);
            const int32_t back = node.back;
            place(node.front, true, task.node, pieces.front);
            place(back, false, task.node, pieces.back);
            break;
        }
        case __ZLVBspSide::On:
            // A wall on the line of an existing one running the same way adds nothing. One running
            // the other way (obstacles touching along a wall, a hairline gap between two) goes to
            // the front: its back side is the node's front, which is solid along it, so no leaf may
            // end on the node's front there.
            if (node.runsOpposite(task.segment)) {
                place(node.front, true, task.node, task.segment);
            }
            break;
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
    WalkStack<Task, kInlineDepth> pending;
    pending.push({0, false, segment});
    while (!pending.empty()) {
        const Task task = pending.pop();
        const __ZLVBspNode& node = _nodes[task.node];
        const auto c = node.classifySegment(task.segment);
        switch (c.side) {
        case __ZLVBspSide::Front:
            if (node.front != __ZLVBspNode::kNone) {
                pending.push({node.front, false, task.segment});
            }
            break;
        case __ZLVBspSide::On:
        case __ZLVBspSide::Back:
            if (node.back == __ZLVBspNode::kNone) {
                return true;
            }
            pending.push({node.back, false, task.segment});
            break;
        case __ZLVBspSide::Spanning: {
            const auto pieces = __ZLVBspNode::split(task.segment, c.d0, c.d1);
            // Crossing the wall itself, or a back piece that ends in solid space.
            if (node.isStrictlyWithinWallBox(pieces.crossing) || node.back == __ZLVBspNode::kNone) {
                return true;
            }
            pending.push({node.back, false, pieces.back});
            if (node.front != __ZLVBspNode::kNone) {
                pending.push({node.front, false, pieces.front});
            }
            break;
        }
        }
    }
    return false;
}

template <typename Emit> void __ZLVBspTree::clip(const __ZLVLine& segment, Emit&& emit) const {
    if (_nodes.empty()) {
        return;
    }
    WalkStack<Task, kInlineDepth> pending;
    pending.push({0, false, segment});
    // A piece on the front goes down the front child or leaves as outside; on the back likewise
    // into the back child or inside.
    const auto toFront = [](const __ZLVBspNode& node, const __ZLVLine& piece) {
        return Task{node.front, false, piece};
    };
    const auto toBack = [](const __ZLVBspNode& node, const __ZLVLine& piece) { return Task{node.back, true, piece}; };
    while (!pending.empty()) {
        const Task task = pending.pop();
        if (task.node == __ZLVBspNode::kNone) {
            if (!emit(task.segment, task.inside)) {
                return;
            }
            continue;
        }
        const __ZLVBspNode& node = _nodes[task.node];
        const auto c = node.classifySegment(task.segment);
        switch (c.side) {
        case __ZLVBspSide::Front:
            pending.push(toFront(node, task.segment));
            break;
        case __ZLVBspSide::On:
        case __ZLVBspSide::Back:
            pending.push(toBack(node, task.segment));
            break;
        case __ZLVBspSide::Spanning: {
            // Last in, first out: the front piece's walk completes before the back piece's.
            const auto pieces = __ZLVBspNode::split(task.segment, c.d0, c.d1);
            pending.push(toBack(node, pieces.back));
            pending.push(toFront(node, pieces.front));
            break;
        }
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
    std::sort(pieces.begin(), pieces.end(), [&](const auto& a, const auto& b) {
        return distanceFromStart(a) < distanceFromStart(b);
    });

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
