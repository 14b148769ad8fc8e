// The map view's annotations: 5,000 added one by one (each addition rewrites the source's whole
// collection, as the map wants it) and in one call, beside appending the same 5,000 shapes to a vector,
// the least any way of keeping them can cost.
#include "ui/map/ZLVMapView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapStyle.h"
#include "ui/map/ZLVMapViewAnnotation.h"

namespace {

constexpr int kAnnotations = 5000;

std::vector<std::shared_ptr<ZLVMapViewAnnotation>> annotations() {
    std::vector<std::shared_ptr<ZLVMapViewAnnotation>> made;
    made.reserve(kAnnotations);
    for (int i = 0; i < kAnnotations; ++i) {
        made.push_back(std::make_shared<ZLVMapViewAnnotation>(
            "annotation-" + std::to_string(i), ZLVLocationCoordinate2D{41.38 + i * 1e-6, 2.17},
            ZLVMapViewLevel(i % 3, 10, 1), "Annotation " + std::to_string(i)));
    }
    return made;
}

// A map whose style holds the annotations' source, as after the library's sources were added.
std::shared_ptr<ZLVMapView> mapWithAnnotationsSource() {
    auto map = ZLVMapView::create({0, 0, 390, 844}, nullptr);
    const auto style = ZLVMapStyle::create("bench");
    style->addSource(std::make_shared<ZLVMapShapeSource>(ZLVMapView::kAnnotationsSourceIdentifier,
                                                         ZLVMapFeature::point({})));
    map->mapboxView()->reportStyleLoaded(style);
    return map;
}

size_t drawnShapes(const ZLVMapView& map) {
    const auto source = std::dynamic_pointer_cast<ZLVMapShapeSource>(
        map.mapboxView()->style()->sourceWithIdentifier(ZLVMapView::kAnnotationsSourceIdentifier));
    return source && source->shape() ? source->shape()->members().size() : 0;
}

void BM_AnnotationsOneByOne(benchmark::State& state) {
    const auto all = annotations();
    for (auto _ : state) {
        state.PauseTiming();
        const auto map = mapWithAnnotationsSource();
        state.ResumeTiming();
        for (const auto& annotation : all) {
            map->addAnnotations({annotation});
        }
        state.counters["shapes"] = static_cast<double>(drawnShapes(*map));
    }
}

void BM_AnnotationsInOneCall(benchmark::State& state) {
    const auto all = annotations();
    for (auto _ : state) {
        state.PauseTiming();
        const auto map = mapWithAnnotationsSource();
        state.ResumeTiming();
        map->addAnnotations(all);
        state.counters["shapes"] = static_cast<double>(drawnShapes(*map));
    }
}

// Reference: the same shapes appended to a vector.
void BM_ReferenceShapesAppendedToAVector(benchmark::State& state) {
    const auto all = annotations();
    for (auto _ : state) {
        std::vector<ZLVMapFeature> shapes;
        for (const auto& annotation : all) {
            shapes.push_back(annotation->feature());
        }
        benchmark::DoNotOptimize(shapes.data());
        state.counters["shapes"] = static_cast<double>(shapes.size());
    }
}

} // namespace

BENCHMARK(BM_AnnotationsOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnotationsInOneCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceShapesAppendedToAVector)->Unit(benchmark::kMillisecond);
