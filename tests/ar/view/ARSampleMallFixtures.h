#pragma once

// The sample mall's routes for the AR view's tests: the library's own route between two shops, its
// nodes in the AR session's floor plane, and the AR path the engine hands the screen at each point of a
// walk along it.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ar/api/ZLVARPath.h"
#include "ar/engine/__ZLVARPath.h"
#include "ar/view/ZLVARPathViewPath.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/routing/__ZLVPathNode.h"
#include "tools/walk-simulator/RouteWalks.h"

namespace arfixtures {

inline const walk_simulator::Mall& sampleMall() {
    static const walk_simulator::Mall mall;
    return mall;
}

inline walk_simulator::RouteWalks& sampleMallRoutes() {
    static walk_simulator::RouteWalks routes(sampleMall());
    return routes;
}

// The route's nodes in the AR session's floor plane, taken as the routing's frame (metres about the
// site's centre), with their place on the site.
class MallRoute {
public:
    explicit MallRoute(const __ZLVInternalPath& route) : _routing(sampleMallRoutes().routing()) {
        double along = 0.0;
        for (const auto& node : route.getNodes()) {
            const auto& position = node.getPosition();
            if (!_points.empty()) {
                along += std::hypot(position.getPoint().getX() - _points.back().getX(),
                                    position.getPoint().getY() - _points.back().getY());
            }
            _points.push_back(position.getPoint());
            _levels.push_back(position.getLevelIndex());
            _along.push_back(along);
            _nodes.push_back(node.isPortal()
                                 ? __ZLVPathNode(locationAt(position.getPoint(), position.getLevelIndex()),
                                                 node.getTypeCode(), node.getPortalGroupId(), 0.0)
                                 : __ZLVPathNode(locationAt(position.getPoint(), position.getLevelIndex())));
        }
    }

    // The camera's waypoints: the route's points, a lift's two nodes (one place) taken once.
    std::vector<std::pair<double, double>> waypoints() const {
        std::vector<std::pair<double, double>> points;
        for (const auto& point : _points) {
            if (points.empty() || points.back() != std::pair{point.getX(), point.getY()}) {
                points.emplace_back(point.getX(), point.getY());
            }
        }
        return points;
    }
    double length() const { return _along.back(); }
    // The metres along the route to its first portal node.
    double firstPortalAt() const {
        for (size_t index = 0; index < _nodes.size(); ++index) {
            if (_nodes[index].isPortal()) {
                return _along[index];
            }
        }
        return -1.0;
    }
    std::string levelTitle(int32_t index) const {
        const auto level = levelOf(index);
        return level ? level->getLongTitle() : "";
    }

    // The AR path the engine hands the screen with the user `walked` metres along the route: where the
    // user stands, on the level of the stretch they are on, then the route's nodes ahead.
    std::shared_ptr<ZLVARPath> arPathAhead(double walked) const {
        size_t next = 0;
        while (next < _along.size() && _along[next] <= walked) {
            ++next;
        }
        std::vector<__ZLVARPathNode> nodes;
        if (next == 0 || next == _along.size()) {
            return nullptr;
        }
        const double leg = _along[next] - _along[next - 1];
        const double f = leg > 0.0 ? (walked - _along[next - 1]) / leg : 0.0;
        const __ZLVPoint user(
            _points[next - 1].getX() + f * (_points[next].getX() - _points[next - 1].getX()),
            _points[next - 1].getY() + f * (_points[next].getY() - _points[next - 1].getY()));
        nodes.emplace_back(__ZLVPathNode(locationAt(user, _levels[next - 1])), arLocation(user));
        for (size_t index = next; index < _nodes.size(); ++index) {
            nodes.emplace_back(_nodes[index], arLocation(_points[index]));
        }
        return ZLVARPath::initWithARPath(std::make_shared<__ZLVARPath>(nullptr, nodes));
    }
    // The same as the AR screen takes it.
    std::shared_ptr<const ZLVARViewPath> pathAhead(double walked) const {
        const auto path = arPathAhead(walked);
        return path ? ZLVARPathViewPath::make(path) : nullptr;
    }

private:
    std::shared_ptr<__ZLVLevel> levelOf(int32_t index) const {
        for (const auto& building : _routing.site->getBuildings()) {
            for (const auto& level : building->getLevels()) {
                if (level->getIndex() == index) {
                    return level;
                }
            }
        }
        return nullptr;
    }
    __ZLVLocation locationAt(const __ZLVPoint& point, int32_t level) const {
        const auto storey = levelOf(level);
        return __ZLVLocation(__ZLVConversionHelper::toExternalCoordinates(point, _routing.centre),
                             _routing.site, storey ? storey->getBuilding() : nullptr, storey);
    }
    static __ZLVARLocation arLocation(const __ZLVPoint& point) { return {point.getX(), point.getY(), 0.0}; }

    const sample_mall::Routing& _routing;
    std::vector<__ZLVPathNode> _nodes;
    std::vector<__ZLVPoint> _points;
    std::vector<int32_t> _levels;
    std::vector<double> _along; // metres from the first node
};

} // namespace arfixtures
