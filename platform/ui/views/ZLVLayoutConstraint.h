#pragma once

#include "platform/ui/views/ZLVLayoutAttribute.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZLVLayoutItem;
class ZLVView;

// A layout constraint as a record: first item's attribute (relation) multiplier × second item's
// attribute + constant, with a priority. Nothing here solves constraints: the toolkit keeps them, in
// the order they were activated, for a layout pass to read.
//
// An active constraint is held by the nearest common ancestor of the views of its items (its
// holder), as the platform holds it; activating one whose items have no common ancestor is refused
// with a log line (the platform stops the program there). The platform's rules on removal hold too: a
// view taken out of its superview deactivates the constraints that tie its subtree to the views
// outside it, and an item that goes away deactivates the constraints naming it. Changing the constant
// or the priority, activating and deactivating ask the holder for a new layout pass.
//
// Made by anchors (ZLVLayoutAnchor) or constraintWithItem. Main thread only.
class ZLVLayoutConstraint : public std::enable_shared_from_this<ZLVLayoutConstraint> {
public:
    static std::shared_ptr<ZLVLayoutConstraint>
    constraintWithItem(ZLVLayoutItem& item, ZLVLayoutAttribute attribute, ZLVLayoutRelation relation,
                       ZLVLayoutItem* toItem, ZLVLayoutAttribute toAttribute, double multiplier,
                       double constant);
    // The constraints a visual-format string describes (inactive), or none with a log line when it
    // cannot be read. The format: an optional "H:" (leading and trailing, the default) or "V:" (top
    // and bottom), an optional superview edge "|", then views in brackets joined by connections, and
    // an optional closing "|". A view is "[name]" or "[name(predicates)]" sizing it; a connection is
    // "-" (the standard spacing, 8), "-N-", "-(predicates)-" or nothing (adjacent). A predicate is an
    // optional relation ("==", ">=", "<="), a number or a name of `metrics`, and an optional
    // "@priority"; predicates are separated by commas. Names are looked up in `views` (the views must
    // share a superview for "|"). `options` is kept for the platform's signature; alignment options
    // are not read.
    static std::vector<std::shared_ptr<ZLVLayoutConstraint>>
    constraintsWithVisualFormat(const std::string& format, uint64_t options,
                                const std::map<std::string, double>& metrics,
                                const std::map<std::string, ZLVView*>& views);
    // Empty entries are skipped.
    static void activateConstraints(const std::vector<std::shared_ptr<ZLVLayoutConstraint>>& constraints);
    static void deactivateConstraints(const std::vector<std::shared_ptr<ZLVLayoutConstraint>>& constraints);

    // Use the factories above; public for std::make_shared.
    ZLVLayoutConstraint(std::shared_ptr<ZLVLayoutItem*> first, ZLVLayoutAttribute firstAttribute,
                        ZLVLayoutRelation relation, std::shared_ptr<ZLVLayoutItem*> second,
                        ZLVLayoutAttribute secondAttribute, double multiplier, double constant);
    ~ZLVLayoutConstraint();
    ZLVLayoutConstraint(const ZLVLayoutConstraint&) = delete;
    ZLVLayoutConstraint& operator=(const ZLVLayoutConstraint&) = delete;

    // None once the item went away.
    ZLVLayoutItem* firstItem() const;
    ZLVLayoutAttribute firstAttribute() const { return _firstAttribute; }
    ZLVLayoutRelation relation() const { return _relation; }
    // None for a constant size, or once the item went away.
    ZLVLayoutItem* secondItem() const;
    ZLVLayoutAttribute secondAttribute() const { return _secondAttribute; }
    double multiplier() const { return _multiplier; }
    double constant() const { return _constant; }
    void setConstant(double constant);
    float priority() const { return _priority; }
    void setPriority(float priority);
    const std::string& identifier() const { return _identifier; }
    void setIdentifier(std::string identifier) { _identifier = std::move(identifier); }

    bool isActive() const { return _holder != nullptr; }
    void setActive(bool active);
    // The view holding the constraint while it is active.
    ZLVView* holder() const { return _holder; }

    // "popup.top = superview.top + 16 @1000"-like text for logs and tests.
    std::string description() const;

    // Whether it names one view alone, whose size (or edge) it sets to a constant: a change of it
    // changes that view's frame from outside its subtree.
    bool isOwnSize() const;
    // Whether its value changes when its items move together (a position times a multiplier other
    // than 1, a position held to a size or to a constant).
    bool isTranslationVariant() const;
    // How many such constraints are active (ZLVLayoutBoundary solves whole trees while there are any).
    static uint64_t activeTranslationVariantConstraints();

private:
    friend class ZLVView;
    friend class ZLVLayoutItem;

    // Called by the holder that goes away or lets the constraint go: no longer active.
    void dropHolder();

    const std::shared_ptr<ZLVLayoutItem*> _first;
    const ZLVLayoutAttribute _firstAttribute;
    const ZLVLayoutRelation _relation;
    const std::shared_ptr<ZLVLayoutItem*> _second;
    const ZLVLayoutAttribute _secondAttribute;
    const double _multiplier;
    double _constant;
    float _priority = ZLVLayoutPriority::required;
    std::string _identifier;
    ZLVView* _holder = nullptr;
};
