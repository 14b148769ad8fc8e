// The AR path's periodic redraw over three grid layers (a carpet of hexagons, arrows and coins, as the
// AR view's tests walk them): one redraw of a 20 m route from nothing, and ten redraws as the user walks
// on 0.5 m between them, beside a layout that rebuilds every object on each redraw (a fresh layer each
// time, nothing carried over by cell). The counters give the objects created and kept per redraw of the
// ten. Objects show and go at once (no animation) and the scene's actions are stepped after each
// redraw, so what leaves is gone before the next one.
#include "ar/view/ZLVARObject.h"
#include "ar/view/ZLVARViewGrid.h"
#include "ar/view/ZLVARViewPathLayer.h"
#include "engine/core/__ZLVRandom.h"
#include "platform/ui/scene/ZLVSceneActionRunner.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "ui/kit/ZLVViewAssets.h"

#include "ar/view/ARPathLayerDictionaries.h"
#include "ar/view/ARViewPathFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kARPathLayoutBenchRedraws = 10;
constexpr float kARPathLayoutBenchStep = 0.5F;    // metres the user walks between redraws
constexpr float kARPathLayoutBenchLength = 20.0F; // metres of route

std::vector<std::shared_ptr<ZLVARPathLayerConfiguration>> arPathLayoutBenchLayers() {
    ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    std::vector<std::shared_ptr<ZLVARPathLayerConfiguration>> layers;
    for (auto spec : {arfixtures::kCarpet, arfixtures::kArrows, arfixtures::kCoins}) {
        spec.animation = "none";
        layers.push_back(arfixtures::makeLayer(spec));
    }
    return layers;
}

// The route ahead of a user who has walked `walked` metres along minus z: a node every metre.
std::shared_ptr<const ZLVARViewPath> arPathLayoutBenchRoute(float walked) {
    ZLVARViewPath::NodeList nodes;
    for (float at = 0.0F; at <= kARPathLayoutBenchLength + 1e-4F; at += 1.0F) {
        nodes.push_back(walkway(0.0F, -walked - at));
    }
    return std::make_shared<PlainPath>(nodes);
}

struct ARPathLayoutBenchFloor {
    std::shared_ptr<ZLVSceneNode> node = std::make_shared<ZLVSceneNode>();
    std::shared_ptr<__ZLVRandom> random = std::make_shared<__ZLVRandom>(1);
    std::vector<std::shared_ptr<ZLVARViewPathLayer>> layers;

    explicit ARPathLayoutBenchFloor(
        const std::vector<std::shared_ptr<ZLVARPathLayerConfiguration>>& configurations) {
        for (const auto& configuration : configurations) {
            layers.push_back(std::make_shared<ZLVARViewPathLayer>(configuration, node, random));
        }
    }
    ~ARPathLayoutBenchFloor() {
        for (const auto& layer : layers) {
            layer->clear();
        }
    }
    // Every layer laid out again, as the path controller's timer does; `rebuild` starts each from a
    // fresh layer, which carries nothing over.
    void redraw(const ZLVARViewPath& route, bool rebuild) {
        for (auto& layer : layers) {
            if (rebuild) {
                layer->clear();
                layer = std::make_shared<ZLVARViewPathLayer>(layer->configuration(), node, random);
            }
            layer->update(route, 0.0F);
        }
        ZLVSceneActionRunner::step();
    }
    // Held, so that no address of an object gone is taken for a kept one's.
    std::unordered_set<std::shared_ptr<ZLVARObject>> objects() const {
        std::unordered_set<std::shared_ptr<ZLVARObject>> found;
        for (const auto& layer : layers) {
            if (layer->currentGrid()) {
                for (const auto& [cell, object] : layer->currentGrid()->grid()) {
                    if (!object->isEmpty()) {
                        found.insert(object);
                    }
                }
            }
        }
        return found;
    }
};

std::vector<std::shared_ptr<const ZLVARViewPath>> arPathLayoutBenchWalk() {
    std::vector<std::shared_ptr<const ZLVARViewPath>> routes;
    for (int step = 0; step < kARPathLayoutBenchRedraws; ++step) {
        routes.push_back(arPathLayoutBenchRoute(kARPathLayoutBenchStep * static_cast<float>(step)));
    }
    return routes;
}

void BM_ARPathOneRedraw(benchmark::State& state) {
    const auto layers = arPathLayoutBenchLayers();
    const auto route = arPathLayoutBenchRoute(0.0F);
    size_t objects = 0;
    for (auto _ : state) {
        ARPathLayoutBenchFloor floor(layers);
        floor.redraw(*route, false);
        objects = floor.objects().size();
        benchmark::DoNotOptimize(floor.node->getChildNodes().size());
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ARPathOneRedraw)->Unit(benchmark::kMicrosecond);

// Arg 0: the layout, which keeps objects by cell; arg 1: the reference that rebuilds every object.
void BM_ARPathTenRedrawsWalking(benchmark::State& state) {
    const bool rebuild = state.range(0) == 1;
    const auto layers = arPathLayoutBenchLayers();
    const auto walk = arPathLayoutBenchWalk();
    // Created and kept objects of the walk, counted once outside the timing.
    size_t created = 0;
    size_t kept = 0;
    {
        ARPathLayoutBenchFloor floor(layers);
        std::unordered_set<std::shared_ptr<ZLVARObject>> before;
        for (const auto& route : walk) {
            floor.redraw(*route, rebuild);
            const auto after = floor.objects();
            for (const auto& object : after) {
                ++(before.contains(object) ? kept : created);
            }
            before = after;
        }
    }
    for (auto _ : state) {
        ARPathLayoutBenchFloor floor(layers);
        for (const auto& route : walk) {
            floor.redraw(*route, rebuild);
        }
        benchmark::DoNotOptimize(floor.node->getChildNodes().size());
    }
    state.SetLabel(rebuild ? "reference: rebuild every object" : "layout: keep objects by cell");
    state.counters["created_per_redraw"] = static_cast<double>(created) / kARPathLayoutBenchRedraws;
    state.counters["kept_per_redraw"] = static_cast<double>(kept) / kARPathLayoutBenchRedraws;
}
BENCHMARK(BM_ARPathTenRedrawsWalking)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
