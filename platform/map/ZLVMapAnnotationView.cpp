/*
 * Builds an annotation view around its fixed reuse identifier, which it adds to the attributes
 * dumped for it.
 */
#include "platform/map/ZLVMapAnnotationView.h"

#include <utility>

ZLVMapAnnotationView::ZLVMapAnnotationView(std::string reuseIdentifier)
    : _reuseIdentifier(std::move(reuseIdentifier)) {}

std::string ZLVMapAnnotationView::dumpAttributes() const {
    return _reuseIdentifier.empty() ? std::string() : "reuse=" + dumpQuoted(_reuseIdentifier);
}
