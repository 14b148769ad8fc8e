#pragma once

#include <cstdint>
#include <memory>
#include <string>

class __ZLVFeatureTypeCoordinator;
class ZLVFeatureType;

// The application's door to the feature types of the content: the type of a code, and whether a code
// belongs to a class (ZLVFeatureTypeClass). It has no delegates and no cache of its own: every answer
// comes from the engine's coordinator, which reads the stored feature types the first time it is asked
// while it holds none.
//
// Both queries run on the caller's thread, straight into the engine coordinator, which guards its own
// map: any thread may ask.
class ZLVFeatureTypeCoordinator {
public:
    // A facade over `coordinator`; empty for an empty coordinator.
    static std::shared_ptr<ZLVFeatureTypeCoordinator>
    initWithFeatureTypeCoordinator(std::shared_ptr<__ZLVFeatureTypeCoordinator> coordinator);

    std::shared_ptr<__ZLVFeatureTypeCoordinator> cppFeatureTypeCoordinator() const { return _coordinator; }

    // A new model over the engine's record of exactly that code (case counts); none when there is none
    // (the empty code included).
    std::shared_ptr<ZLVFeatureType> featureTypeForTypeCode(const std::string& typeCode) const;
    // True exactly when a feature type of that code exists and its class is `typeClass`, one of 0 to 8.
    // A class outside 0 to 8 names no class and answers false: it would otherwise match every type whose
    // class text was not recognised.
    bool isTypeCode(const std::string& typeCode, int32_t typeClass) const;

    // `nativeClass` when it lies in 0 to 8, else ZLV::kUnset.
    static int32_t cppClassFromNativeClass(int32_t nativeClass);

private:
    explicit ZLVFeatureTypeCoordinator(std::shared_ptr<__ZLVFeatureTypeCoordinator> coordinator);

    const std::shared_ptr<__ZLVFeatureTypeCoordinator> _coordinator;
};
