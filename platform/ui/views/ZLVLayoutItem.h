#pragma once

#include "platform/ui/views/ZLVLayoutAnchor.h"

#include <memory>
#include <string>
#include <vector>

class ZLVLayoutConstraint;
class ZLVView;

// What a layout constraint can name: a view or a layout guide. Each item hands out anchors for its
// edges, centres and sizes, from which constraints are made.
//
// Constraints refer to an item through its reference, a shared cell that holds the item's address and
// is emptied when the item goes away; so an item can be named while it is still being built, and a
// constraint never reaches an item that is gone. An item that goes away deactivates every constraint
// naming it. Main thread only.
class ZLVLayoutItem {
public:
    using Reference = std::shared_ptr<ZLVLayoutItem*>;

    ZLVLayoutItem();
    virtual ~ZLVLayoutItem();
    ZLVLayoutItem(const ZLVLayoutItem&) = delete;
    ZLVLayoutItem& operator=(const ZLVLayoutItem&) = delete;

    const Reference& layoutReference() const { return _reference; }
    // The view the item belongs to: the view itself, or a guide's owning view (none before it has one).
    virtual ZLVView* owningLayoutView() = 0;
    // A short text naming the item in messages.
    virtual std::string layoutDescription() const = 0;

    ZLVLayoutAnchor leftAnchor() const { return anchor(ZLVLayoutAttribute::left); }
    ZLVLayoutAnchor rightAnchor() const { return anchor(ZLVLayoutAttribute::right); }
    ZLVLayoutAnchor topAnchor() const { return anchor(ZLVLayoutAttribute::top); }
    ZLVLayoutAnchor bottomAnchor() const { return anchor(ZLVLayoutAttribute::bottom); }
    ZLVLayoutAnchor leadingAnchor() const { return anchor(ZLVLayoutAttribute::leading); }
    ZLVLayoutAnchor trailingAnchor() const { return anchor(ZLVLayoutAttribute::trailing); }
    ZLVLayoutAnchor widthAnchor() const { return anchor(ZLVLayoutAttribute::width); }
    ZLVLayoutAnchor heightAnchor() const { return anchor(ZLVLayoutAttribute::height); }
    ZLVLayoutAnchor centerXAnchor() const { return anchor(ZLVLayoutAttribute::centerX); }
    ZLVLayoutAnchor centerYAnchor() const { return anchor(ZLVLayoutAttribute::centerY); }

    // Constraints made naming this item that still exist (active or not).
    std::vector<std::shared_ptr<ZLVLayoutConstraint>> namingConstraints() const;

protected:
    ZLVLayoutAnchor anchor(ZLVLayoutAttribute attribute) const { return {_reference, attribute}; }

private:
    friend class ZLVLayoutConstraint;

    const Reference _reference;
    std::vector<std::weak_ptr<ZLVLayoutConstraint>> _namingConstraints;
};
