#pragma once

#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapPredicate.h"
#include "platform/map/ZLVMapSource.h"

#include <optional>
#include <string>
#include <vector>

// A source holding one shape that the program sets: its features are the members of a shape
// collection, or the shape itself for any other kind (a shape collection among the members stays one
// feature). No shape, no features.
class ZLVMapShapeSource : public ZLVMapSource {
public:
    explicit ZLVMapShapeSource(std::string identifier, std::optional<ZLVMapFeature> shape = std::nullopt);

    const std::optional<ZLVMapFeature>& shape() const { return _shape; }
    void setShape(std::optional<ZLVMapFeature> shape);

    // The features whose attributes satisfy `predicate` (every feature without one), in order, with
    // their attributes as written.
    std::vector<ZLVMapFeature>
    featuresMatchingPredicate(const std::optional<ZLVMapPredicate>& predicate) const;

    bool isLoaded() const override { return true; }
    void forEachFeature(const std::string& sourceLayerIdentifier,
                        const std::function<void(const ZLVMapFeature&)>& visit) const override;

private:
    std::optional<ZLVMapFeature> _shape;
};
