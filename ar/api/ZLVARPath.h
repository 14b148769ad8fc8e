#pragma once

#include <memory>
#include <vector>

class __ZLVARPath;
class ZLVARPathNode;
class ZLVPath;

// The application's view of a route placed in the AR session's floor plane (__ZLVARPath): its AR nodes,
// the route it was made from, and how far the user has to turn to face along it. Read-only; every read
// builds new objects from the engine record it holds, so a caller that needs the nodes more than once
// keeps the array. Equality is identity.
class ZLVARPath {
public:
    using NodeList = std::vector<std::shared_ptr<ZLVARPathNode>>;

    // Empty for an empty record.
    static std::shared_ptr<ZLVARPath> initWithARPath(std::shared_ptr<__ZLVARPath> arPath);

    // One new node per engine node, in route order, each over a copy of its engine node.
    NodeList nodes() const;
    // A new view of the route the AR path was made from.
    std::shared_ptr<ZLVPath> originalPath() const;
    // Radians in (-pi, pi]; ZLV::kUnsetReal (-999999.0) when it cannot be computed (fewer than two nodes,
    // no heading at the start).
    double userToPathDirection() const;

    // The engine record.
    const std::shared_ptr<__ZLVARPath>& cpp() const { return _arPath; }

private:
    explicit ZLVARPath(std::shared_ptr<__ZLVARPath> arPath);

    const std::shared_ptr<__ZLVARPath> _arPath;
};
