/*
 * Runs the sample program from its options to an exit status. runSample prepares the start, sets
 * up the program's clock before the library starts, and waits until the library runs and its
 * content is loaded. It then answers a search or route question, walks a route, or stays up until
 * it is told to stop. Once the library has been started, each of these ends in the same teardown:
 * stop the library, detach the start, read the last state, and remove the folder made for an
 * answer. The search, the route and the walk all find the mall through sampleMall.
 */
#include "examples/sample/SampleRun.h"

#include "api/ZLVPositioningTypes.h"
#include "api/Zelvor.h"
#include "api/ZelvorState.h"
#include "api/managers/ZLVGeofenceManager.h"
#include "api/managers/ZLVGraphManager.h"
#include "api/managers/ZLVObstacleManager.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathDirection.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiGroup.h"
#include "api/model/ZLVSite.h"
#include "examples/sample/SampleRouteWalk.h"
#include "examples/sample/SampleStart.h"
#include "tools/walk-simulator/ProgramClock.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// The sample mall of resources/sample-site.
constexpr int32_t kSampleMallSite = 1;

size_t samplePoiCount(const std::shared_ptr<ZLVPoiContainer>& container) {
    // No container counts as no places, so the table shows 0 for such a site.
    return container ? container->pois().size() : 0;
}

// What the enciphered cache holds, read through the facades. No facade counts the routing graph's nodes
// and links: its column says whether the site's graph is there.
void samplePrintCache(Zelvor& zelvor, SampleOutput& output) {
    const auto siteManager = zelvor.siteManager();
    const auto poiManager = zelvor.poiManager();
    const auto obstacleManager = zelvor.obstacleManager();
    const auto graphManager = zelvor.graphManager();
    const auto geofenceManager = zelvor.geofenceManager();
    // All or nothing: with one facade missing not even the heading is printed, so a table that
    // appears has all its columns filled from the library.
    if (!siteManager || !poiManager || !obstacleManager || !graphManager || !geofenceManager) {
        return;
    }
    const auto cache = [&output](const std::string& text) { output.line(SampleLineKind::Cache, text); };
    cache("");
    cache("Zelvor sample: the enciphered cache holds");
    // The column widths have to match those of the site rows below; a change to one format needs
    // the same change in the other.
    cache(ZLVModelText::format("  %-28s %8s %8s %8s %10s %10s %10s", "site", "levels", "POIs", "beacons",
                               "obstacles", "graph", "geofences"));
    for (const auto& site : siteManager->sites()) {
        const int32_t id = site->internalIdentifier();
        // Collects the short titles over all buildings of the site. Two buildings with levels 0, 1
        // and 0 give "0 1 0" and a count of 3: a level title found in two buildings is listed and
        // counted twice.
        std::string levels;
        size_t levelCount = 0;
        for (const auto& building : site->buildings()) {
            for (const auto& level : building->levels()) {
                if (!levels.empty()) {
                    levels += ' ';
                }
                levels += level->shortTitle();
                ++levelCount;
            }
        }
        cache(ZLVModelText::format(
            "  %-28s %8zu %8zu %8zu %10zu %10s %10zu", sampleSiteName(site).c_str(), levelCount,
            samplePoiCount(poiManager->poisForSite(site)), siteManager->mappedBeaconsForSite(site).size(),
            obstacleManager->obstaclesForSite(id).size(), graphManager->hasContentForSite(id) ? "yes" : "no",
            geofenceManager->getLevelGeofences(id).size()));
        // The empty first column pads this row past the site's name, so the levels stand under the
        // counts.
        cache(ZLVModelText::format("  %-28s levels %s; graph: whether the routing graph is stored", "",
                                   levels.c_str()));
    }
    cache(ZLVModelText::format("  global geofences: %zu", geofenceManager->getGlobalGeofences().size()));
    cache("");
}

// The level of `site` with `index`, none when it has no such level.
std::shared_ptr<ZLVLevel> sampleLevel(const std::shared_ptr<ZLVSite>& site, int32_t index) {
    for (const auto& building : site->buildings()) {
        for (const auto& level : building->levels()) {
            // Where several buildings have a level with this index, the first building in the
            // site's order wins.
            if (level->index() == index) {
                return level;
            }
        }
    }
    return nullptr;
}

int32_t sampleLevelIndex(const std::shared_ptr<ZLVLocationAware>& place) {
    // A missing place, location or level all end as ZLV::kUnset, which is then printed as the
    // level.
    const auto location = place ? place->location() : nullptr;
    const auto level = location ? location->level() : nullptr;
    return level ? level->index() : ZLV::kUnset;
}

// Whether two titles are the same but for the case of their letters (ASCII letters: the other bytes of
// a UTF-8 title compare as they are).
bool sampleSameTitle(const std::string& first, const std::string& second) {
    // The sizes are compared first because std::equal knows only where the second title begins,
    // and would read past its end if it were the shorter one.
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(), [](char a, char b) {
               // std::tolower takes values of unsigned char. Where char is signed, a byte of 0x80
               // or more from a UTF-8 title would be negative without the cast, and the call
               // undefined.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Lists the sample mall's places that match `query`: groups in ranking order, the places of one group
// nearest first, by walking distance from the centre of the mall's places on level 1.
int sampleSearch(Zelvor& zelvor, const std::string& query, SampleOutput& output) {
    // Returns the exit status: 1 when the places cannot be read, 0 otherwise. A query that matches
    // nothing is still an answer and gives 0.
    const auto site = sampleMall(zelvor);
    const auto poiManager = zelvor.poiManager();
    const auto pathManager = zelvor.pathManager();
    const auto all = site && poiManager ? poiManager->poisForSite(site) : nullptr;
    // An empty list has to stop here, as the average below divides by the number of places.
    if (!all || all->pois().empty() || !pathManager) {
        output.line(SampleLineKind::Note, "zelvor_sample: the sample mall's places are not stored");
        return 1;
    }
    ZLVCoordinate centre{0.0, 0.0};
    const double count = static_cast<double>(all->pois().size());
    for (const auto& poi : all->pois()) {
        const ZLVCoordinate coordinate = poi->location()->coordinate();
        // Each place adds its share, which sums to the plain average: latitudes 10 and 20 add 5
        // and 10, so the centre is at 15.
        centre.latitude += coordinate.latitude / count;
        centre.longitude += coordinate.longitude / count;
    }
    // The average takes in the places of every level, and the result is then put on level 1. If
    // the mall has no level 1, the location is made with no level.
    const auto from = ZLVLocation::initWithCoordinate(centre, sampleLevel(site, 1));
    const auto result = poiManager->searchPoisInSite(site, query);
    // No result is treated like an empty one: the heading then says "0 kinds of place" and closes
    // with a full stop instead of a colon.
    const auto groups = result ? result->groups() : ZLVPoiContainer::GroupList{};
    output.line(SampleLineKind::Answer,
                ZLVModelText::format("%s for \"%s\" in the sample mall%s",
                                     sampleCounted(groups.size(), "kind of place", "kinds of place").c_str(),
                                     query.c_str(), groups.empty() ? "." : ":"));
    for (const auto& group : groups) {
        // Keeps each distance beside its place, so it is worked out once and not again in each
        // comparison of the sort.
        std::vector<std::pair<float, std::shared_ptr<ZLVPoi>>> places;
        for (const auto& poi : group->poiList()) {
            places.emplace_back(pathManager->approximateDistanceFrom(from, poi->location()), poi);
        }
        // Sorts within one group only; the groups stay in the order the search gave them.
        // Comparing the distances alone, with a stable sort, leaves places at equal distance in
        // the group's order, where comparing whole pairs would order them by pointer.
        std::stable_sort(places.begin(), places.end(),
                         [](const auto& first, const auto& second) { return first.first < second.first; });
        for (const auto& [metres, poi] : places) {
            output.line(SampleLineKind::Answer,
                        ZLVModelText::format("  %-32s %-10s level %2d  %6.0f m", poi->title().c_str(),
                                             poi->typeCode().c_str(), sampleLevelIndex(poi),
                                             static_cast<double>(metres)));
        }
    }
    return 0;
}

// Prints the route between two places of the sample mall, named by their titles, as directions.
int sampleRoute(Zelvor& zelvor, const std::string& from, const std::string& to, SampleOutput& output) {
    const auto source = samplePlace(zelvor, from);
    const auto destination = samplePlace(zelvor, to);
    if (!source || !destination) {
        // When both names are unknown, only the first one is reported.
        output.line(SampleLineKind::Note,
                    "zelvor_sample: no place named \"" + (!source ? from : to) + "\" in the sample mall");
        return 1;
    }
    const auto pathManager = zelvor.pathManager();
    const auto path = pathManager ? pathManager->calculatePathFromLocation(source, {destination}) : nullptr;
    if (!path) {
        output.line(SampleLineKind::Note, "zelvor_sample: no route from \"" + from + "\" to \"" + to + "\"");
        return 1;
    }
    // The titles come from the places found, not from the arguments, so a name typed in other
    // letter case is printed as it is stored.
    output.line(SampleLineKind::Answer,
                ZLVModelText::format("From %s (level %d) to %s (level %d): %.0f m, about %.0f min",
                                     source->title().c_str(), sampleLevelIndex(source),
                                     destination->title().c_str(), sampleLevelIndex(destination),
                                     static_cast<double>(path->walkingDistance()),
                                     static_cast<double>(path->travelTime()) / 60.0));
    int step = 0;
    for (const auto& direction : path->directions()) {
        // The increment may stand among the arguments because no other argument reads step; the
        // order in which arguments are evaluated is not fixed. The first direction is number 1.
        output.line(SampleLineKind::Answer, ZLVModelText::format("  %2d. after %4.0f m (%3.0f s): %s", ++step,
                                                                 static_cast<double>(direction->distance()),
                                                                 static_cast<double>(direction->duration()),
                                                                 direction->message().c_str()));
    }
    return 0;
}

// The route walk between the two places the options name.
bool sampleWalk(Zelvor& zelvor, walk_simulator::ProgramClock& clock, const SampleOptions& options,
                const std::function<bool()>& shouldStop, SampleOutput& output) {
    const auto from = samplePlace(zelvor, options.walkFrom);
    const auto to = samplePlace(zelvor, options.walkTo);
    // sampleRouteWalk reads the titles of both places without a check, so neither may be null past
    // this point.
    if (!from || !to) {
        output.line(SampleLineKind::Note, "zelvor_sample: no place named \"" +
                                              (!from ? options.walkFrom : options.walkTo) +
                                              "\" in the sample mall");
        return false;
    }
    return sampleRouteWalk(zelvor, clock, options, from, to, sampleResources(options) + "/content",
                           shouldStop, output);
}

} // namespace

std::shared_ptr<ZLVSite> sampleMall(Zelvor& zelvor) {
    const auto siteManager = zelvor.siteManager();
    // Can be null, without a site manager for one, so callers test the result before they ask for
    // the site's places.
    return siteManager ? siteManager->siteWithInternalIdentifier(kSampleMallSite) : nullptr;
}

// An exact title wins wherever it stands in the list; a title that differs only in case is kept
// aside and returned if the whole list has no exact one. With "CAFE", "cafe" and "Cafe" stored,
// "Cafe" finds the third and "cAFE" the first. Null when neither kind matches.
std::shared_ptr<ZLVPoi> samplePlace(Zelvor& zelvor, const std::string& title) {
    const auto site = sampleMall(zelvor);
    const auto poiManager = zelvor.poiManager();
    const auto all = site && poiManager ? poiManager->poisForSite(site) : nullptr;
    std::shared_ptr<ZLVPoi> found;
    if (all) {
        for (const auto& poi : all->pois()) {
            if (poi->title() == title) {
                return poi;
            }
            if (!found && sampleSameTitle(poi->title(), title)) {
                found = poi;
            }
        }
    }
    return found;
}

// Returns 1 when the preparation fails, an answer cannot be given, or the walk is not played to
// its end. A run that neither answers nor walks returns 0 once prepared, even if its content never
// loaded.
int runSample(const SampleOptions& options, SampleOutput& output) {
    // --search and --route print only their answer.
    const bool quiet = options.search.has_value() || options.routeFrom.has_value();
    // An answer comes from the content of this checkout alone: the library keeps its files for it in a
    // folder of its own, removed afterwards.
    const std::string files = quiet ? (std::filesystem::path(options.files).parent_path() /
                                       ("zelvor-sample-answer-" + std::to_string(::getpid())))
                                          .string()
                                    : options.files;
    // For an answer the folder's name carries the process id, so that two answers asked at the
    // same time do not share files.
    const auto start = SampleStart::prepare(options, files, output, quiet);
    if (!start) {
        return 1;
    }

    // The program's clock and main loop are in place before the library starts, so that every timer of
    // the library runs on that clock. The walk and the answers play on the virtual clock unless the walk
    // is asked for in real time; a run with options (a backend of one's own) keeps the real one.
    walk_simulator::ProgramClock clock((options.walk && !options.realTime) || quiet
                                           ? walk_simulator::ProgramClock::Pace::Virtual
                                           : walk_simulator::ProgramClock::Pace::Real);

    // Real time, taken before the library starts: the limit of --seconds covers the start and the
    // loading too, and does not follow the virtual clock.
    const auto started = std::chrono::steady_clock::now();
    const auto zelvor = Zelvor::shared();
    start->startLibrary(*zelvor);

    const auto timeIsUp = [&] {
        // With no limit given this is never true; with a limit of 0 it is true from the first
        // call.
        return options.seconds &&
               std::chrono::steady_clock::now() - started >= std::chrono::seconds(*options.seconds);
    };
    // The one stop condition handed to each wait and to the walk. It is evaluated afresh on every
    // call, so a signal, the time limit or a final state of the library ends whichever step is
    // under way.
    const auto shouldStop = [&] {
        return (options.interrupted && options.interrupted()) || timeIsUp() || start->isFinal();
    };
    const bool running = start->waitUntilRunning(shouldStop);
    // With --seconds 0 nothing is waited for: the start alone has opened the files.
    const bool loaded = running && start->loadContent(*zelvor, shouldStop);
    int status = 0;
    if (quiet) {
        // A search goes before a route if both are asked for. Without a search, quiet implies that
        // routeFrom is set; routeTo is read without a check, so it must be given together with
        // routeFrom.
        status = !loaded          ? 1
                 : options.search ? sampleSearch(*zelvor, *options.search, output)
                                  : sampleRoute(*zelvor, *options.routeFrom, *options.routeTo, output);
    } else {
        if (loaded) {
            samplePrintCache(*zelvor, output);
        }
        if (options.walk) {
            // The conditional applies to the whole condition: 0 only when the content is loaded
            // and the walk played to its end. Without content the walk is not tried.
            status = loaded && sampleWalk(*zelvor, clock, options, shouldStop, output) ? 0 : 1;
        } else {
            // Also reached when the content did not load, so the run then lasts until the stop
            // condition holds.
            start->waitUntilStopped(shouldStop);
        }
    }
    // A signal is noted for every kind of run, an answer included. The note on the time limit is
    // left to runs that neither walk nor answer and had not loaded their content.
    if (options.interrupted && options.interrupted()) {
        output.line(SampleLineKind::Note, "Zelvor sample: stopping on signal");
    } else if (!options.walk && !quiet && timeIsUp() && !loaded) {
        // The limit can be read here because timeIsUp() is true only when one is set.
        output.line(SampleLineKind::Note, ZLVModelText::format("Zelvor sample: stopping after %lld s",
                                                               static_cast<long long>(*options.seconds)));
    }
    // The library stops while the start is still attached, and the last state is read after both
    // steps, so the state printed is the one left by the stop.
    zelvor->stop();
    start->detach();
    const auto last = start->lastState();
    if (!quiet) {
        // If no state was recorded, ZelvorStateOff is shown in its place.
        output.line(SampleLineKind::State, "Zelvor sample: finished in state " +
                                               SampleStart::stateName(last.value_or(ZelvorStateOff)));
    }
    if (quiet) {
        std::error_code ignored;
        // Comes after the stop, as the library keeps its files in this folder. The overload with
        // an error code does not report a failed removal by throwing, so the answer's status
        // stands either way.
        std::filesystem::remove_all(files, ignored);
    }
    return status;
}
