#include "platform/ui/input/ZLVTouch.h"

#include "platform/ui/views/ZLVUIClock.h"
#include "platform/ui/views/ZLVView.h"

ZLVTouch::ZLVTouch(ZLVView& view, ZLVPoint location, Phase phase, size_t tapCount)
    : _view(view.weak_from_this()), _windowLocation(view.convertPointToView(location, nullptr)),
      _phase(phase), _tapCount(tapCount), _timestamp(ZLVUIClock::nowSeconds()) {}

std::shared_ptr<ZLVView> ZLVTouch::view() const {
    return std::dynamic_pointer_cast<ZLVView>(_view.lock());
}

ZLVPoint ZLVTouch::locationInView(const ZLVView* view) const {
    return view != nullptr ? view->convertPointFromView(_windowLocation, nullptr) : _windowLocation;
}

void ZLVTouch::moveTo(ZLVPoint location, Phase phase) {
    if (const auto own = view()) {
        _windowLocation = own->convertPointToView(location, nullptr);
    }
    _phase = phase;
    _timestamp = ZLVUIClock::nowSeconds();
}
