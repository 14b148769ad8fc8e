#include "ui/kit/ZLVTextView.h"

ZLVTextView::~ZLVTextView() {
    invalidateContentSizeObservation();
}
