// An application of the installed library, as the README's "Embedding Zelvor" tells it, with nothing
// but the installed public headers: around the start and the stop of ConsumerRun, it prints the sample
// mall's levels, searches a word and prints a route between two places with its directions.
//
//   app BACKEND_PROGRAM SITE_FOLDER
//
// BACKEND_PROGRAM is the development backend (zelvor_dev_backend); SITE_FOLDER is the sample site
// (resources/sample-site). The exit status is 0 when every step did its job.
#include <cstdio>
#include <memory>
#include <string>

#include "ConsumerRun.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathDirection.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"

namespace {

constexpr const char* kConsumerWord = "coffee";
constexpr const char* kConsumerFrom = "MISSSIXTY";
constexpr const char* kConsumerTo = "ejams";

// The main job, on the mall's content: levels, a search, a route.
bool consumerUseTheMall(Zelvor& zelvor, const std::shared_ptr<ZLVSite>& mall) {
    // The facades exist from Running on.
    const auto places = zelvor.poiManager();
    const auto paths = zelvor.pathManager();
    if (!places || !paths) {
        consumerSay("consumer: a facade is missing");
        return false;
    }

    size_t levelCount = 0;
    for (const auto& building : mall->buildings()) {
        levelCount += building->levels().size();
    }
    consumerSay("the mall: " + mall->title() + ", " + std::to_string(levelCount) + " levels");
    for (const auto& building : mall->buildings()) {
        for (const auto& level : building->levels()) {
            consumerSay("  level " + std::to_string(level->index()) + "  " + level->shortTitle() + "  " +
                        level->title());
        }
    }

    const auto found = places->searchPoisInSite(mall, kConsumerWord);
    const size_t foundCount = found ? found->pois().size() : 0;
    consumerSay("search \"" + std::string(kConsumerWord) + "\": " + std::to_string(foundCount) +
                (foundCount == 1 ? " place" : " places"));
    for (const auto& place : found ? found->pois() : ZLVPoiContainer::PoiList{}) {
        consumerSay("  " + place->title() + " on level " + std::to_string(consumerLevelIndex(place)));
    }

    const auto from = consumerPlace(*places, mall, kConsumerFrom);
    const auto to = consumerPlace(*places, mall, kConsumerTo);
    const auto path = from && to ? paths->calculatePathFromLocation(from, {to}) : nullptr;
    if (!path) {
        consumerSay(std::string("consumer: no route from ") + kConsumerFrom + " to " + kConsumerTo);
        return false;
    }
    char summary[160];
    std::snprintf(
        summary, sizeof summary, "route from %s (level %d) to %s (level %d): %.0f m, about %.0f min",
        from->title().c_str(), consumerLevelIndex(from), to->title().c_str(), consumerLevelIndex(to),
        static_cast<double>(path->walkingDistance()), static_cast<double>(path->travelTime()) / 60.0);
    consumerSay(summary);
    int step = 0;
    for (const auto& direction : path->directions()) {
        char line[256];
        std::snprintf(line, sizeof line, "  %2d. after %4.0f m: %s", ++step,
                      static_cast<double>(direction->distance()), direction->message().c_str());
        consumerSay(line);
    }
    return foundCount > 0 && step > 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BACKEND_PROGRAM SITE_FOLDER\n", argv[0]);
        return 2;
    }
    return consumerRun(argv[1], argv[2], ConsumerSource::archiveAndBackend, consumerUseTheMall);
}
