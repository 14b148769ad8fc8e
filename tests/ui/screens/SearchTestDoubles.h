#pragma once

// Doubles of the search screens' tests: a results supplier that writes down its calls and can hold one
// search until the test lets it go, a POI manager facade that writes down which query the default
// supplier made, and the result containers they answer (one point of interest titled by the text).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "api/managers/ZLVPoiManagerInterface.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"
#include "support/PoiFixtures.h"
#include "ui/screens/ZLVSearchResultsSupplier.h"

namespace search_test {

// A container of one point of interest titled `title`.
inline std::shared_ptr<ZLVPoiContainer> containerTitled(const std::string& title) {
    return ZLVPoiContainer::initWithPoi(ZLVPoi::initWithPoi(PoiFixtures::make({title, "shop"})));
}

// The title of a container's first point of interest; "(none)" for no container, "(empty)" for none.
inline std::string firstTitle(const std::shared_ptr<ZLVPoiContainer>& container) {
    if (!container) {
        return "(none)";
    }
    return container->getPoiList().empty() ? "(empty)" : container->getPoiList().front()->title();
}

// One call as "'<text>' in <site id>[/<building id>]" ("(none)" for no text): single quotes, as the
// line also titles the answers.
inline std::string describeCall(const std::optional<std::string>& text, const std::shared_ptr<ZLVSite>& site,
                                const std::shared_ptr<ZLVBuilding>& building) {
    std::string line = text ? "'" + *text + "'" : "(none)";
    line += " in " + (site ? std::to_string(site->internalIdentifier()) : std::string("-"));
    if (building) {
        line += "/" + std::to_string(building->internalIdentifier());
    }
    return line;
}

// Answers each search with a container titled by the text ("(none)" for no text). A search for the
// held text waits, once it has begun, until release(); the test waits for it to begin with
// waitUntilHeld(). Calls are written down on the search queue's thread.
class RecordingSupplier : public ZLVSearchResultsSupplier {
public:
    explicit RecordingSupplier(std::shared_ptr<ZLVSite> site = nullptr) : _site(std::move(site)) {}

    std::shared_ptr<ZLVSite> site() const override {
        std::lock_guard lock(_mutex);
        return _site;
    }
    void setSite(std::shared_ptr<ZLVSite> site) override {
        std::lock_guard lock(_mutex);
        _site = std::move(site);
    }
    std::shared_ptr<ZLVPoiContainer> searchResults(const std::optional<std::string>& text,
                                                   const std::shared_ptr<ZLVBuilding>& building) override {
        std::unique_lock lock(_mutex);
        _calls.push_back(describeCall(text, _site, building));
        if (_held && text == *_held) {
            _holding = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _released; });
            _holding = false;
        }
        lock.unlock();
        return containerTitled(text.value_or("(none)"));
    }

    // The next search for `text` waits for release().
    void holdSearchFor(std::optional<std::string> text) {
        std::lock_guard lock(_mutex);
        _held.emplace(std::move(text));
        _released = false;
    }
    void waitUntilHeld() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _holding; });
    }
    void release() {
        std::lock_guard lock(_mutex);
        _released = true;
        _held.reset();
        _changed.notify_all();
    }
    std::vector<std::string> calls() const {
        std::lock_guard lock(_mutex);
        return _calls;
    }
    void clearCalls() {
        std::lock_guard lock(_mutex);
        _calls.clear();
    }

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::shared_ptr<ZLVSite> _site;
    std::vector<std::string> _calls;
    std::optional<std::optional<std::string>> _held;
    bool _holding = false;
    bool _released = false;
};

// A facade that answers every listing and search with a container titled by the query it got, and
// writes the query down ("searchPoisInSite 'caf' in 12"); content exists only for the sites it is
// told.
class RecordingPoiManager : public ZLVPoiManagerInterface {
public:
    explicit RecordingPoiManager(bool hasContent = true) : _hasContent(hasContent) {}

    void addListener(const std::shared_ptr<ZLVPoiManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVPoiManagerDelegate>&) override {}
    bool hasContentForSite(const std::shared_ptr<ZLVSite>& site) const override {
        record("hasContentForSite " + describeCall(std::nullopt, site, nullptr).substr(7));
        return _hasContent;
    }
    std::shared_ptr<ZLVPoiContainer> poisForSite(const std::shared_ptr<ZLVSite>& site, const TypeList& types,
                                                 bool shouldSortByProximity) const override {
        return answer("poisForSite" + listing(types, shouldSortByProximity), std::nullopt, site, nullptr);
    }
    std::shared_ptr<ZLVPoiContainer> poisForBuilding(const std::shared_ptr<ZLVBuilding>& building,
                                                     const TypeList& types,
                                                     bool shouldSortByProximity) const override {
        return answer("poisForBuilding" + listing(types, shouldSortByProximity), std::nullopt, nullptr,
                      building);
    }
    std::shared_ptr<ZLVPoiContainer> poisForLevel(const std::shared_ptr<ZLVLevel>&, const TypeList&,
                                                  bool) const override {
        return answer("poisForLevel", std::nullopt, nullptr, nullptr);
    }
    std::shared_ptr<ZLVPoiContainer> poisForSiteWithName(const std::shared_ptr<ZLVSite>&,
                                                         const std::string&) const override {
        return answer("poisForSiteWithName", std::nullopt, nullptr, nullptr);
    }
    std::shared_ptr<ZLVPoiContainer> poisForBuildingWithName(const std::shared_ptr<ZLVBuilding>&,
                                                             const std::string&) const override {
        return answer("poisForBuildingWithName", std::nullopt, nullptr, nullptr);
    }
    std::shared_ptr<ZLVPoiContainer> poisForLevelWithName(const std::shared_ptr<ZLVLevel>&,
                                                          const std::string&) const override {
        return answer("poisForLevelWithName", std::nullopt, nullptr, nullptr);
    }
    std::shared_ptr<ZLVPoi> poisForSiteWithIdentifier(const std::shared_ptr<ZLVSite>&,
                                                      const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoi> poisForSiteWithExternalIdentifier(const std::shared_ptr<ZLVSite>&,
                                                              const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<ZLVPoiContainer> searchPoisInSite(const std::shared_ptr<ZLVSite>& site,
                                                      const std::string& text,
                                                      const TypeList& types) override {
        return answer("searchPoisInSite" + listing(types, false), text, site, nullptr);
    }
    std::shared_ptr<ZLVPoiContainer> searchPoiInBuilding(const std::shared_ptr<ZLVBuilding>& building,
                                                         const std::string& text,
                                                         const TypeList& types) override {
        return answer("searchPoiInBuilding" + listing(types, false), text, nullptr, building);
    }
    TypeList poiTypesForSite(const std::shared_ptr<ZLVSite>&) const override { return {}; }

    std::vector<std::string> calls() const {
        std::lock_guard lock(_mutex);
        return _calls;
    }

private:
    // Nothing for the plain form (no types, no proximity sort), else the arguments.
    static std::string listing(const TypeList& types, bool sorted) {
        return types.empty() && !sorted ? "" : "(filtered or sorted)";
    }
    std::shared_ptr<ZLVPoiContainer> answer(const std::string& query, const std::optional<std::string>& text,
                                            const std::shared_ptr<ZLVSite>& site,
                                            const std::shared_ptr<ZLVBuilding>& building) const {
        const std::string line = query + " " + describeCall(text, site, building);
        record(line);
        return containerTitled(line);
    }
    void record(const std::string& line) const {
        std::lock_guard lock(_mutex);
        _calls.push_back(line);
    }

    const bool _hasContent;
    mutable std::mutex _mutex;
    mutable std::vector<std::string> _calls;
};

} // namespace search_test
