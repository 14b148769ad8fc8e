/*
 * Compares two optional levels and settles absence first, so isEqual runs only on two present
 * levels.
 */
#include "ui/categories/ZLVLevelZelvor.h"

#include "api/model/ZLVLevel.h"

bool ZLVLevelZelvor::isSameLevel(const std::shared_ptr<ZLVLevel>& first,
                                 const std::shared_ptr<ZLVLevel>& second) {
    if (!first || !second) {
        return !first && !second;
    }
    return first->isEqual(*second);
}
