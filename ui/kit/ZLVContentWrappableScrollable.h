#pragma once

#include "platform/ui/graphics/ZLVSize.h"

#include <memory>
#include <optional>

class ZLVKeyValueObservation;
class ZLVLayoutConstraint;
class ZLVScrollView;

// The two objects a content-wrapping scroll view keeps, by the names under which it keeps them.
enum class ZLVContentWrappableScrollableAssociatedKey { heightConstraintKey, contentSizeObservationKey };

// A scroll view that shrinks to its content while the content is shorter than the room it was given,
// and scrolls once the content is as tall as that room or taller (a popup's message).
//
// Wrapping watches the view's content size: on each change, while the view is in a window, the height
// constraint made last is deactivated and, when the bounds are taller than the content, a new one
// (height = content height) is made and activated; when the content is at least as tall as the bounds
// no height constraint stays active and the view scrolls. The constraint and the observation are kept
// under the keys above, both held strongly; the adopting class invalidates the observation when it goes
// away. Points. Main thread only.
class ZLVContentWrappableScrollable {
public:
    virtual ~ZLVContentWrappableScrollable() = default;

    // The scroll view that wraps its content: the adopting view itself.
    virtual ZLVScrollView& wrappableScrollView() = 0;

    // Starts watching the content size (again: an observation already kept is invalidated first).
    void startContentWrapping();

    // What is kept under each key; none until there is one.
    const std::shared_ptr<ZLVLayoutConstraint>& heightConstraint() const { return _heightConstraint; }
    const std::shared_ptr<ZLVKeyValueObservation>& contentSizeObservation() const {
        return _contentSizeObservation;
    }

protected:
    // A change of the content size, as the observation reports it (neither size: ignored).
    void contentSizeDidChange(std::optional<ZLVSize> newSize, std::optional<ZLVSize> oldSize);
    void invalidateContentSizeObservation();

private:
    std::shared_ptr<ZLVLayoutConstraint> _heightConstraint;          // heightConstraintKey
    std::shared_ptr<ZLVKeyValueObservation> _contentSizeObservation; // contentSizeObservationKey
};
