#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <variant>

class ZLVView;
class ZLVViewController;

// The kinds of the widget's floating controls. Value 1 names no control of this system, yet counts
// among all component types (kAllMapWidgetComponentTypes).
enum class ZLVMapWidgetComponentType : int64_t {
    arButton = 0,
    exitButton = 2,
    levelSelector = 3,
    mapTrackingModeButton = 4,
};
inline constexpr int64_t kAllMapWidgetComponentTypes[] = {0, 1, 2, 3, 4};
// The same, as a drawer child answers it.
inline std::set<int64_t> ZLVAllMapWidgetComponentTypeSet() {
    return {std::begin(kAllMapWidgetComponentTypes), std::end(kAllMapWidgetComponentTypes)};
}

// A floating control of the map widget: a view or a view controller that declares its kind.
class ZLVMapWidgetComponent {
public:
    virtual ~ZLVMapWidgetComponent() = default;
    virtual ZLVMapWidgetComponentType type() const = 0;
};

// A component as the container holds it: weakly, and as a view or a view controller only, so a
// component of another kind cannot be made.
using ZLVMapWidgetComponentReference = std::variant<std::weak_ptr<ZLVView>, std::weak_ptr<ZLVViewController>>;

// The view a component shows: the view itself, or the controller's view; none once it is gone.
std::shared_ptr<ZLVView> ZLVMapWidgetComponentView(const ZLVMapWidgetComponentReference& component);
