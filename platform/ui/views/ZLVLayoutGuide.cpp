/*
 * Builds a guide from its identifier and names it for messages.
 */
#include "platform/ui/views/ZLVLayoutGuide.h"

ZLVLayoutGuide::ZLVLayoutGuide(std::string identifier) : _identifier(std::move(identifier)) {}

std::string ZLVLayoutGuide::layoutDescription() const {
    return "guide(" + _identifier + ")";
}
