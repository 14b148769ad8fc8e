// The library's results supplier over a facade that writes down its queries: a text is searched in the
// building or the site, no text and an empty text list everything, and nothing is asked without content
// or without a facade.
#include "ui/screens/ZLVSearchResultsDefaultSupplier.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SearchTestDoubles.h"
#include "api/Zelvor.h"
#include "support/HandMadeSites.h"

namespace {

using search_test::firstTitle;
using search_test::RecordingPoiManager;

// Site 12 holds the single building 10; both numbers come back in the query texts the cases
// expect, such as "in 12" and "-/10".
std::shared_ptr<ZLVSite> siteTwelve() {
    return ZLVSite::initWithSite(
        hand_made_sites::makeSite(12, {{10, {41.3800, 2.1700, 41.3810, 2.1716}, {0, 1}}}));
}

// One row of the table below. The expected query serves twice: as the line the facade writes down
// and as the title of the first result it answers with.
struct QueryCase {
    const char* name;
    std::optional<std::string> text;
    bool inBuilding;
    std::string query;
};

TEST(SearchResultsDefaultSupplierTest, ATextIsSearchedAndNoTextOrAnEmptyOneListsEverything) {
    // Absent and empty texts are separate rows because they reach the supplier as different values
    // yet must end in the same listing, while a single blank must still count as a search.
    const std::vector<QueryCase> cases = {
        {"a text in the site", "caf", false, "searchPoisInSite 'caf' in 12"},
        {"a text in a building", "caf", true, "searchPoiInBuilding 'caf' in -/10"},
        {"one blank is a text", " ", false, "searchPoisInSite ' ' in 12"},
        {"no text in the site", std::nullopt, false, "poisForSite (none) in 12"},
        {"an empty text in the site", "", false, "poisForSite (none) in 12"},
        {"no text in a building", std::nullopt, true, "poisForBuilding (none) in -/10"},
        {"an empty text in a building", "", true, "poisForBuilding (none) in -/10"},
    };
    for (const auto& query : cases) {
        SCOPED_TRACE(query.name);
        const auto site = siteTwelve();
        const auto facade = std::make_shared<RecordingPoiManager>();
        const auto supplier = ZLVSearchResultsDefaultSupplier::initWithSite(site, facade);
        // A null building means the whole site.
        const auto building = query.inBuilding ? site->buildings().front() : nullptr;
        const auto result = supplier->searchResults(query.text, building);
        // The whole list is compared, so the content question has to come first and exactly one
        // query may follow it.
        EXPECT_EQ(facade->calls(), (std::vector<std::string>{"hasContentForSite in 12", query.query}))
            << "unfiltered, unsorted: the plain form";
        // The facade titles its result after the query it got, so an equal title shows that the
        // result belongs to that very query.
        EXPECT_EQ(firstTitle(result), query.query) << "the facade's answer as it is";
    }
}

TEST(SearchResultsDefaultSupplierTest, NoContentForTheSiteOrNoFacadeGivesNoResult) {
    const auto site = siteTwelve();
    // With false the facade reports no content for the site.
    const auto empty = std::make_shared<RecordingPoiManager>(false);
    EXPECT_FALSE(ZLVSearchResultsDefaultSupplier::initWithSite(site, empty)->searchResults("caf", nullptr));
    // The question about content was asked and no query followed it.
    EXPECT_EQ(empty->calls(), (std::vector<std::string>{"hasContentForSite in 12"}));

    // The supplier below is made without a facade, so this precondition makes sure the shared
    // library has none to offer either; with one present, the last check would prove nothing.
    ASSERT_FALSE(Zelvor::shared()->poiManager()) << "this program never starts the library";
    EXPECT_FALSE(ZLVSearchResultsDefaultSupplier::initWithSite(site)->searchResults("caf", nullptr));
}

TEST(SearchResultsDefaultSupplierTest, ASupplierAlwaysHasASite) {
    // Creation without a site gives null instead of a supplier that has none.
    EXPECT_FALSE(ZLVSearchResultsDefaultSupplier::initWithSite(nullptr));
    const auto facade = std::make_shared<RecordingPoiManager>();
    const auto supplier = ZLVSearchResultsDefaultSupplier::initWithSite(siteTwelve(), facade);
    // A null site is ignored and the earlier one stays, so the identifier below is still 12.
    supplier->setSite(nullptr);
    ASSERT_TRUE(supplier->site());
    EXPECT_EQ(supplier->site()->internalIdentifier(), 12);
    // A real site does replace the old one. Site 34 has no buildings, which a search over the
    // whole site does not need.
    supplier->setSite(ZLVSite::initWithSite(hand_made_sites::makeSite(34, {})));
    supplier->searchResults("caf", nullptr);
    // Only the last call is compared, since the content question is written down before the query.
    EXPECT_EQ(facade->calls().back(), "searchPoisInSite 'caf' in 34");
}

} // namespace
