/*
 * Wraps a shared engine feature type in a read-only view whose factory turns away an empty
 * pointer, so the accessors dereference the record without a check.
 */
#include "api/model/ZLVFeatureType.h"

#include <functional>
#include <utility>

#include "api/managers/ZLVFeatureTypeCoordinator.h"
#include "engine/model/__ZLVFeatureType.h"

std::shared_ptr<ZLVFeatureType>
ZLVFeatureType::initWithFeatureType(const std::shared_ptr<__ZLVFeatureType>& featureType) {
    if (!featureType) {
        return nullptr;
    }
    // Plain new is needed because std::make_shared cannot reach the private constructor.
    return std::shared_ptr<ZLVFeatureType>(new ZLVFeatureType(featureType));
}

ZLVFeatureType::ZLVFeatureType(std::shared_ptr<__ZLVFeatureType> featureType)
    : _featureType(std::move(featureType)) {}

std::string ZLVFeatureType::typeCode() const {
    return _featureType->getTypeCode();
}

int32_t ZLVFeatureType::getClass() const {
    return ZLVFeatureTypeCoordinator::cppClassFromNativeClass(_featureType->getClass());
}

bool ZLVFeatureType::isEqual(const ZLVFeatureType& other) const {
    // The class number takes no part: two records with one type code but different classes are
    // equal, so hash() must leave the class out too.
    return this == &other || typeCode() == other.typeCode();
}

size_t ZLVFeatureType::hash() const {
    return std::hash<std::string>()(typeCode());
}

std::string ZLVFeatureType::description() const {
    return "ZLVFeatureType typeCode<" + typeCode() + ">";
}
