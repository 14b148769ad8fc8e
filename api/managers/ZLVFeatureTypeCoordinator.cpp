/*
 * Forwards feature type queries to the engine's coordinator, wrapping its record in a public model
 * and checking a class number before it is compared. The factory refuses an empty coordinator,
 * which lets both queries use _coordinator without a check.
 */
#include "api/managers/ZLVFeatureTypeCoordinator.h"

#include <utility>

#include "api/model/ZLVFeatureType.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVFeatureTypeCoordinator.h"

std::shared_ptr<ZLVFeatureTypeCoordinator> ZLVFeatureTypeCoordinator::initWithFeatureTypeCoordinator(
    std::shared_ptr<__ZLVFeatureTypeCoordinator> coordinator) {
    if (!coordinator) {
        return nullptr;
    }
    return std::shared_ptr<ZLVFeatureTypeCoordinator>(new ZLVFeatureTypeCoordinator(std::move(coordinator)));
}

ZLVFeatureTypeCoordinator::ZLVFeatureTypeCoordinator(std::shared_ptr<__ZLVFeatureTypeCoordinator> coordinator)
    : _coordinator(std::move(coordinator)) {}

std::shared_ptr<ZLVFeatureType>
ZLVFeatureTypeCoordinator::featureTypeForTypeCode(const std::string& typeCode) const {
    return ZLVFeatureType::initWithFeatureType(_coordinator->getFeatureType(typeCode));
}

bool ZLVFeatureTypeCoordinator::isTypeCode(const std::string& typeCode, int32_t typeClass) const {
    const int32_t engineClass = cppClassFromNativeClass(typeClass);
    // Decided before the engine is asked, so class 9 is refused without a lookup.
    if (engineClass == ZLV::kUnset) {
        return false;
    }
    return _coordinator->isTypeCodeOfClass(typeCode, engineClass);
}

int32_t ZLVFeatureTypeCoordinator::cppClassFromNativeClass(int32_t nativeClass) {
    // None and Sniffer have to stay the first and last classes. A class added after Sniffer would
    // become kUnset until kLast is moved.
    constexpr auto kFirst = static_cast<int32_t>(ZLVFeatureTypeClass::None);
    constexpr auto kLast = static_cast<int32_t>(ZLVFeatureTypeClass::Sniffer);
    return nativeClass >= kFirst && nativeClass <= kLast ? nativeClass : ZLV::kUnset;
}
