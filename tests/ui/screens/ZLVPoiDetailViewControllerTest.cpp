// The point-of-interest details screen on a shop of the sample mall ("tworld", level F1), in a phone-sized
// window: which parts it places and where the drawer's heights end, the header's title beside the close
// button, the walking-time line by position and site, the image fetched from a real HTTPS server on
// loopback (and the addresses it refuses), and the two buttons' events. A picture for people of the
// details with image and description.
#include "ui/screens/ZLVPoiDetailViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/managers/ZLVPathManagerInterface.h"
#include "api/managers/ZLVPositionManagerInterface.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVPoi.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/poi/__ZLVPoi.h"
#include "platform/map/ZLVMapHttpResourceLoader.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVUIRecorder.h"
#include "support/FixedPositionManager.h"
#include "support/HandMadeSites.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/PangoOracle.h"
#include "support/PngHeader.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/UIToolkitFixture.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVImageViewZelvor.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/widget/ZLVDrawerViewController.h"

namespace {

// The mall's site with its buildings and levels linked, as the site-building manager serves them.
const std::shared_ptr<__ZLVSite>& mallSite() {
    // Built on first use and shared by the tests after that. Reading the site once also means that
    // the shop and the user's position refer to the same site object.
    static const std::shared_ptr<__ZLVSite> site = [] {
        const auto read = sample_mall::routing().site;
        // The site as read has no links upwards, so each building is given its site and each level
        // its building here. The place line "Floor 1 / Sample Mall Main Building / Sample Mall"
        // needs all three titles.
        for (const auto& building : read->getBuildings()) {
            building->setSite(read);
            for (const auto& level : building->getLevels()) {
                level->setBuilding(building);
            }
        }
        return read;
    }();
    return site;
}

// The mall's shop "tworld" as its content file holds it, with the image address and the description
// given (an empty one taken out).
std::shared_ptr<ZLVPoi> mallShop(const std::string& imageUrl, const std::string& description,
                                 const std::string& title = "tworld") {
    std::ifstream file(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/1/pois.json");
    const auto content = nlohmann::json::parse(file);
    // Stays null unless the shop is found, which the check after the loop reports. The loop runs
    // to the end, so with several features of that name the last one would be used.
    nlohmann::json feature;
    for (const auto& candidate : content.at("features")) {
        if (candidate.at("properties").at("name") == "tworld") {
            feature = candidate;
        }
    }
    EXPECT_FALSE(feature.is_null());
    auto& properties = feature["properties"];
    // Replaced only after the search, so a test can give the shop another title and still get the
    // feature named "tworld".
    properties["name"] = title;
    properties.erase("description");
    if (!description.empty()) {
        properties["description"] = description;
    }
    if (!imageUrl.empty()) {
        properties["imageUrl"] = imageUrl;
    }
    // The changed feature goes through text and the library's own reader, so the record is built
    // the way it is from a content file.
    const JsonDocument document(feature.dump());
    EXPECT_TRUE(document.ok());
    auto record = std::make_shared<__ZLVPoi>(document.root());
    sample_mall::Buildings buildings(mallSite());
    // The record read from JSON knows its place by identifiers; this ties it to the building and
    // level objects of mallSite().
    record->populateLocation(buildings);
    return ZLVPoi::initWithPoi(record);
}

// A calculated location on `site` (building 10), on `level` (ZLV::kUnset: none, so not valid).
std::shared_ptr<ZLVCalculatedLocation> userOn(const std::shared_ptr<__ZLVSite>& site, int32_t siteId,
                                              int32_t level) {
    // The coordinates are the same for each caller. Only site and level vary, since the walking
    // time in these tests comes from a fixed distance and not from geometry.
    const __ZLVLocation place(__ZLVGeoPoint(30.2930, 120.0750), level, siteId, sample_mall::kBuildingId);
    auto location = std::make_shared<__ZLVCalculatedLocation>(
        place, __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
        __ZLVCalculatedLocation::Accuracy(3.0), __ZLVCalculatedLocation::Heading(0.0),
        __ZLVCalculatedLocation::HeadingAccuracy(10.0), __ZLVHeadingAccuracyClass::High);
    // Looks the place up in the given site, so siteId has to be that site's own identifier.
    sample_mall::Buildings buildings(site);
    location->populateLocation(buildings);
    return ZLVCalculatedLocation::initWithCalculatedLocation(location);
}

// Answers every distance with `meters` (the path manager's failure value when asked).
class FixedDistancePaths : public ZLVPathManagerInterface {
public:
    // The screen asks this manager for a distance only, so the methods that make sessions and
    // routes return nothing.
    std::shared_ptr<ZLVPathSession> startPathSessionWithDestinations(const LocationList&) override {
        return nullptr;
    }
    void setCurrentMode(ZLVPathfindingMode) override {}
    std::shared_ptr<ZLVPath> calculatePathToNearestLocationInArray(const LocationList&) override {
        return nullptr;
    }
    std::shared_ptr<ZLVPath> calculatePathFromLocation(const std::shared_ptr<ZLVLocationAware>&,
                                                       const LocationList&) override {
        return nullptr;
    }
    float approximateDistanceFrom(const std::shared_ptr<ZLVLocation>& from,
                                  const std::shared_ptr<ZLVLocation>& to) const override {
        // A missing end gives the failure value even when a distance is set, so a caller that
        // passes null cannot get a plausible walking time.
        return from && to ? meters : -999999.0f;
    }

    float meters = 0.0f;
};

// The screen with its walking time from the test's managers instead of the running library's.
class DetailsScreen : public ZLVPoiDetailViewController {
public:
    using ZLVPoiDetailViewController::ZLVPoiDetailViewController;

    std::shared_ptr<FixedPositionManager> positions;
    std::shared_ptr<FixedDistancePaths> paths;

protected:
    // Reads the two members at each call instead of at construction. show() can therefore set them
    // on a finished object, as long as it does so before the view is loaded.
    ZLVPoiWalkingTime walkingTime() const override { return {positions, paths}; }
};

class RecordingListener : public ZLVPoiDetailsEventsListener {
public:
    void poiDetailsOnEvent(ZLVPoiDetailViewController& screen, int64_t event) override {
        (void)screen;
        events.push_back(event);
    }
    // Events in order of arrival: in these tests 2 comes from the close button and 1 from the
    // action button.
    std::vector<int64_t> events;
};

class PoiDetailScreenTest : public UIToolkitFixture {
protected:
    // Points the toolkit's global settings at the test: the source tree's resources, then the
    // fonts, then an image loader that can reach the test's server.
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ZLVFontRegistration::registerScreenFonts();
        // Starts from the screen's own default options and changes only the certificate authority,
        // so the limits and refusals under test are the real ones.
        ZLVMapHttpResourceLoader::Options options = ZLVImageViewZelvor::defaultLoaderOptions();
        options.caCertificatePath = server.caCertPath();
        ZLVImageViewZelvor::setImageLoader(std::make_shared<ZLVMapHttpResourceLoader>(options));
        // 700 by 400 has the proportions of the image section, where the height is four sevenths
        // of the width.
        server.respond("GET", "/images/tworld.png", 200, pngHeader(700, 400), "image/png");
    }
    // Image loader and bundle path are global, so they are reset here; otherwise a later test
    // would inherit a loader set up for a server that is gone.
    void TearDown() override {
        ZLVImageViewZelvor::setImageLoader(nullptr);
        screen.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }

    // Makes the screen for `poi` with the user `meters` away at `user` (none: no position), shows it
    // as the window's root and lays it out.
    void show(std::shared_ptr<ZLVPoi> poi, std::shared_ptr<ZLVCalculatedLocation> user = nullptr,
              float meters = 150.0f, bool withAction = true) {
        // Replaces the screen of an earlier call, so a test can show several cases in a row.
        // References taken from the old screen must not be used after that.
        screen = std::make_shared<DetailsScreen>(
            std::move(poi), ZLVPoiLocationDetailsActionButtonStyle::directions, withAction);
        screen->positions = std::make_shared<FixedPositionManager>();
        screen->positions->current = std::move(user);
        screen->paths = std::make_shared<FixedDistancePaths>();
        screen->paths->meters = meters;
        screen->addListener(listener);
        // Managers and listener are in place by now, because becoming the root and being laid out
        // makes the screen load its view and ask for the walking time.
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // Lays out at once so that frames can be read without settle(). An image fetch therefore
        // stays queued until the test settles.
        window->layoutIfNeeded();
    }
    std::string imageAddress(const std::string& path = "/images/tworld.png") const {
        return server.baseUrl() + path;
    }
    // A state without a height gives -1, which no real height can equal.
    double height(ZLVDrawerState state) { return screen->drawerContentHeight(drawer, state).value_or(-1.0); }
    // Parts inside the scroll view have frames in its content's coordinates. Converting them to
    // the screen's view lets them be compared with the header and with the drawer's heights.
    ZLVRect inScreen(const ZLVView& view) const {
        return view.convertRectToView(view.bounds(), screen->view().get());
    }
    const ZLVPoiLocationDetailsView& header() const { return *screen->locationDetailsView(); }
    std::string distanceText() const { return header().distanceLabel()->text().value_or(""); }
    // Climbs the superviews from the parent upwards, so a view does not count as inside itself.
    static bool isInside(const ZLVView& view, const ZLVView& ancestor) {
        for (const ZLVView* at = view.superview(); at != nullptr; at = at->superview()) {
            if (at == &ancestor) {
                return true;
            }
        }
        return false;
    }

    LoopbackBackend server{LoopbackBackend::Transport::Https};
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::shared_ptr<DetailsScreen> screen;
    // Serves only as the argument of drawerContentHeight(); the screen is never placed in it.
    ZLVDrawerViewController drawer;
    TempFolder scratch;
};

TEST_F(PoiDetailScreenTest, WithoutImageOrDescriptionTheHeaderStandsAloneAndBothHeightsAgree) {
    show(mallShop("", ""));
    // With no details section the header is the lowest part, so it is also what the expanded
    // height ends with.
    EXPECT_EQ(screen->bottomView(), screen->locationDetailsView());
    EXPECT_FALSE(screen->detailsScrollView()->superview());
    EXPECT_FALSE(screen->imageView()->superview());
    EXPECT_FALSE(screen->descriptionLabel()->superview());
    EXPECT_FALSE(screen->poiImageUrl());
    EXPECT_EQ(screen->view()->backgroundColor(), ZLVColor::clear());

    // The header's rows: title 10 below the top (one line of 24 points), the empty distance line 8
    // below it, location and "From:" lines of 13 points, then the 48-point action row 16 below.
    const auto line = [](const ZLVLabel& label) {
        // Measured with Pango directly and not with the label, so that the expected heights do not
        // come from the layout being tested.
        return PangoOracle::measure(label.text().value_or(""), PangoOracle::description(label.font())).height;
    };
    const double titleLine = line(*header().titleLabel());
    EXPECT_EQ(header().titleLabel()->frame().height(), titleLine);
    // The 0.0 is the distance line: show() gives no position here, so its text is empty and takes
    // no height, but the gap of 8 above it stays.
    const double actionBottom = 10.0 + titleLine + 8.0 + 0.0 + line(*header().locationLabel()) +
                                line(*header().fromLabel()) + 16.0 + 48.0;
    EXPECT_DOUBLE_EQ(height(ZLVDrawerState::collapsed), actionBottom);
    EXPECT_DOUBLE_EQ(height(ZLVDrawerState::expanded), actionBottom);
    // A closed drawer has no content height at all, which differs from a height of 0.
    EXPECT_FALSE(screen->drawerContentHeight(drawer, ZLVDrawerState::closed));
    // The header goes on 16 points below the action row, and the drawer's heights leave that
    // margin out.
    EXPECT_DOUBLE_EQ(header().frame().height(), actionBottom + 16.0);
}

TEST_F(PoiDetailScreenTest, TheDetailsSectionEndsWithItsLastPart) {
    struct Case {
        const char* name;
        bool image;
        std::string description;
    };
    // The second description has a line break, so the last case also covers a text of more than
    // one line.
    for (const Case& c : {Case{"image alone", true, ""}, Case{"description alone", false, "Toys and games."},
                          Case{"both", true, "Toys and games.\nSecond floor stock on request."}}) {
        SCOPED_TRACE(c.name);
        show(mallShop(c.image ? imageAddress() : "", c.description));
        const auto& scroll = *screen->detailsScrollView();
        ASSERT_EQ(scroll.superview(), screen->view().get());
        // The section starts exactly where the header ends, including the header's margin of 16
        // below its buttons.
        EXPECT_DOUBLE_EQ(inScreen(scroll).minY(), header().frame().maxY());
        EXPECT_DOUBLE_EQ(inScreen(scroll).minX(), 16.0);
        // The window is 390 wide with a margin of 16 on both sides, which leaves the 358 used
        // below.
        EXPECT_DOUBLE_EQ(inScreen(scroll).width(), 390.0 - 32.0);
        EXPECT_EQ(screen->detailsTitleLabel()->text(), "Details");
        const ZLVRect separator = inScreen(*screen->detailsSeparatorLine());
        EXPECT_DOUBLE_EQ(separator.height(), 1.0);
        EXPECT_EQ(screen->detailsSeparatorLine()->backgroundColor(),
                  ZLVColorZelvor::colorWithHexString("F1F2F4"));
        const ZLVRect title = inScreen(*screen->detailsTitleLabel());
        EXPECT_DOUBLE_EQ(title.minY(), separator.maxY() + 16.0);

        // The description comes last when there is one, otherwise the image. Each case has at
        // least one of the two, so the title is never the last part here.
        const auto expectedBottom = c.description.empty()
                                        ? std::static_pointer_cast<ZLVView>(screen->imageView())
                                        : std::static_pointer_cast<ZLVView>(screen->descriptionLabel());
        EXPECT_EQ(screen->bottomView(), expectedBottom);
        // The header (as above), the line, 16, the title's line, then 8 and each part's own height: the
        // image four sevenths of its 358-point width, the description its lines at that width.
        const double headerHeight = header().frame().height();
        const auto& titleLabel = *screen->detailsTitleLabel();
        const double titleLine =
            PangoOracle::measure(*titleLabel.text(), PangoOracle::description(titleLabel.font())).height;
        EXPECT_DOUBLE_EQ(title.height(), titleLine);
        const double descriptionHeight =
            c.description.empty()
                ? 0.0
                : PangoOracle::measure(c.description,
                                       PangoOracle::description(screen->descriptionLabel()->font()), 358.0)
                      .height;
        // For the image alone this is header + 1 + 16 + title line + 8 + 204.57, where 204.57 is
        // 358 * 4 / 7. A description adds another 8 and its own height.
        const double expanded = headerHeight + 1.0 + 16.0 + titleLine +
                                (c.image ? 8.0 + 358.0 * 4.0 / 7.0 : 0.0) +
                                (descriptionHeight > 0 ? 8.0 + descriptionHeight : 0.0);
        // A tolerance is used because four sevenths has no exact binary value, so two orders of
        // summing can differ in the last digits.
        EXPECT_NEAR(height(ZLVDrawerState::expanded), expanded, 1e-9);
        EXPECT_DOUBLE_EQ(height(ZLVDrawerState::expanded), inScreen(*expectedBottom).maxY());
        // The scroll view reaches the screen's bottom; its content is the parts'.
        EXPECT_DOUBLE_EQ(inScreen(scroll).maxY(), 844.0);
        // The content is measured from the top of the scroll view, so the header's height is taken
        // off.
        EXPECT_NEAR(scroll.contentSize().height, expanded - headerHeight, 1e-9);
        // Collapsed, the drawer stops at the action row, however much stands below it.
        EXPECT_DOUBLE_EQ(height(ZLVDrawerState::collapsed), header().actionStackView()->frame().maxY());

        if (c.image) {
            const ZLVRect image = inScreen(*screen->imageView());
            EXPECT_DOUBLE_EQ(image.minY(), title.maxY() + 8.0);
            EXPECT_DOUBLE_EQ(image.width(), 358.0);
            EXPECT_NEAR(image.height(), 358.0 * 4.0 / 7.0, 1e-9);
        } else {
            EXPECT_FALSE(screen->imageView()->superview());
        }
        if (!c.description.empty()) {
            const ZLVRect description = inScreen(*screen->descriptionLabel());
            // The gap of 8 is measured from the image if there is one, otherwise from the
            // section's title: a missing part leaves no empty space.
            const double above = c.image ? inScreen(*screen->imageView()).maxY() : title.maxY();
            EXPECT_DOUBLE_EQ(description.minY(), above + 8.0);
            EXPECT_EQ(screen->descriptionLabel()->text(), c.description);
            // Zero means no limit, so a long description is shown in full, unlike the title with
            // its three lines.
            EXPECT_EQ(screen->descriptionLabel()->numberOfLines(), 0u);
        } else {
            EXPECT_FALSE(screen->descriptionLabel()->superview());
        }
        EXPECT_TRUE(isInside(*screen->detailsTitleLabel(), scroll));
    }
}

TEST_F(PoiDetailScreenTest, TheHeaderNamesTheShopAndItsPlaceAndALongTitleStopsBeforeTheCloseButton) {
    // Five lines of title against a limit of three, so the height check fails if the limit is not
    // applied.
    show(mallShop("", "", "tworld\nToys\nGames\nBooks\nMore"));
    const auto& title = *header().titleLabel();
    EXPECT_EQ(title.numberOfLines(), 3u);
    EXPECT_DOUBLE_EQ(
        title.frame().height(),
        std::ceil(3 * PangoOracle::measure("tworld", PangoOracle::description(title.font())).lineHeight))
        << "three lines, no more";
    const ZLVRect close = header().closeButton()->frame();
    EXPECT_DOUBLE_EQ(close.maxX(), 390.0);
    EXPECT_DOUBLE_EQ(close.minY(), 0.0);
    EXPECT_DOUBLE_EQ(close.width(), 80.0);
    EXPECT_DOUBLE_EQ(close.height(), 55.0);
    // The button takes x from 310 to 390, so the title ends at 294 and is 278 wide from its left
    // edge at 16.
    EXPECT_DOUBLE_EQ(title.frame().maxX(), close.minX() - 16.0) << "never over the close button";
    EXPECT_DOUBLE_EQ(title.frame().minX(), 16.0);
    EXPECT_EQ(header().closeButton()->accessibilityIdentifier(), "map-widget-location-details-close-button");
    EXPECT_TRUE(header().closeButton()->imageForState(ZLVControl::State::normal));

    // The level, building and site titles of the mall's content file.
    EXPECT_EQ(header().locationLabel()->text(), "Floor 1 / Sample Mall Main Building / Sample Mall");
    EXPECT_EQ(header().fromLabel()->text(), "From:");
    EXPECT_EQ(header().startLocationLabel()->text(), "Your Location");
    EXPECT_DOUBLE_EQ(header().startLocationLabel()->frame().minX(),
                     header().fromLabel()->frame().maxX() + 8.0);
    EXPECT_DOUBLE_EQ(header().startLocationLabel()->frame().minY(), header().fromLabel()->frame().minY());
}

TEST_F(PoiDetailScreenTest, TheDistanceLineIsTheWalkingTimeFromAValidPositionOnTheSameSite) {
    // Building 10 and level 1 exist on this site too, so the case "another site" differs from the
    // mall in the site alone.
    const auto otherSite =
        hand_made_sites::makeSite(12, {{10, {41.3800, 2.1700, 41.3810, 2.1716}, {0, 1, 2}}});
    struct Case {
        const char* name;
        std::shared_ptr<ZLVCalculatedLocation> user;
        float meters;
        std::string line;
    };
    const auto onMall = userOn(mallSite(), sample_mall::kSiteId, 1);
    // The first three cases give a text: 150 m in minutes, 30 m as less than one, 4000 m in hours
    // without the minutes. The others must leave the line empty, each for a reason of its own: the
    // distance, the position or the site.
    for (const Case& c : {
             Case{"150 m", onMall, 150.0f, "2 min away"},
             Case{"30 m", onMall, 30.0f, "less than 1 min away"},
             Case{"an hour and more", onMall, 4000.0f, "1 h away"},
             Case{"below one metre", onMall, 0.5f, ""},
             Case{"the path manager fails", onMall, -999999.0f, ""},
             Case{"an invalid position", userOn(mallSite(), sample_mall::kSiteId, ZLV::kUnset), 150.0f, ""},
             Case{"another site", userOn(otherSite, 12, 1), 150.0f, ""},
             Case{"no position", nullptr, 150.0f, ""},
         }) {
        SCOPED_TRACE(c.name);
        // The screen is made anew for each case, so a text left from the case before cannot pass
        // for the result.
        show(mallShop("", ""), c.user, c.meters);
        EXPECT_EQ(distanceText(), c.line);
    }
}

// The test settles only after its first checks, which splits the fetch in two: nothing requested
// while the view loads, then one request and the image.
TEST_F(PoiDetailScreenTest, TheImageIsFetchedOffTheMainThreadAndSetOnIt) {
    show(mallShop(imageAddress(), "Toys and games."));
    ASSERT_TRUE(screen->poiImageUrl());
    EXPECT_EQ(screen->poiImageUrl()->scheme(), "https");
    // Loading the view only queues the fetch (a job of the global queue, which the test loop pumps on
    // this thread; the application's runs it on a worker) and the image comes back through the main
    // queue.
    EXPECT_FALSE(screen->imageView()->image());
    // show() has already loaded and laid out the view, so a request made directly while loading
    // would be counted here.
    EXPECT_TRUE(server.requests().empty()) << "no fetch while the view loads";
    settle();
    ASSERT_TRUE(screen->imageView()->image());
    EXPECT_EQ(screen->imageView()->image()->size(), (ZLVSize{700, 400}));
    // One request for one shown screen: the layout passes do not fetch the image again.
    EXPECT_EQ(server.requests().size(), 1u);
    // The image keeps the section's proportions.
    window->layoutIfNeeded();
    // Checked again after a new layout, because the image now has a size of its own that could
    // push the section to another height.
    EXPECT_NEAR(inScreen(*screen->imageView()).height(), 358.0 * 4.0 / 7.0, 1e-9);
}

TEST_F(PoiDetailScreenTest, AddressesOfOtherSchemesAreRefusedWithAWarningAndFailedFetchesShowNoImage) {
    std::string huge = pngHeader(64, 32);
    // A correct PNG start filled up to one byte over the limit, so the size is the only reason to
    // refuse it.
    huge.resize(ZLVImageViewZelvor::kMaximumBytes + 1, '\0');
    server.respond("GET", "/images/huge.png", 200, huge, "image/png");
    // A redirect to a local image that would show if it were followed.
    const std::string localImage = scratch.file("local.png");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server can point to it.
    std::ofstream(localImage, std::ios::binary) << pngHeader(16, 16);
    server.route("GET", "/images/moved.png",
                 [localImage](const httplib::Request&, httplib::Response& response) {
                     response.status = 302;
                     response.set_header("Location", "file://" + localImage);
                 });
    // The two flags separate refusals by where they happen: a wrong scheme is logged and sends
    // nothing, while a bad answer costs one request and logs no such warning.
    struct Case {
        std::string address;
        bool warned; // refused before any request
        bool requested;
    };
    for (const Case& c :
         {Case{"file://" + localImage, true, false}, Case{"ftp://127.0.0.1/tworld.png", true, false},
          Case{"http://192.0.2.1/tworld.png", true, false},
          Case{imageAddress("/images/huge.png"), false, true},
          Case{imageAddress("/images/moved.png"), false, true}}) {
        SCOPED_TRACE(c.address);
        // The server keeps its requests for the whole test, so each case counts from where the one
        // before it ended.
        const size_t before = server.requests().size();
        // Begins before the screen is shown, so a warning written while the view loads is caught,
        // and ends with the case.
        LogCapture log;
        show(mallShop(c.address, ""));
        settle();
        EXPECT_FALSE(screen->imageView()->image());
        EXPECT_EQ(log.count("Point of interest image not fetched"), c.warned ? 1u : 0u);
        // For the redirect this means a single request: the answer with status 302 ends the fetch.
        EXPECT_EQ(server.requests().size() - before, c.requested ? 1u : 0u);
        // The address parsed: the image keeps its space.
        EXPECT_EQ(screen->bottomView(), screen->imageView());
    }
    // An address that does not parse gives no image section.
    show(mallShop("not an address", ""));
    // Unlike a refused address, one that does not parse leaves no image section, so the header is
    // the last part again.
    EXPECT_FALSE(screen->poiImageUrl());
    EXPECT_EQ(screen->bottomView(), screen->locationDetailsView());
}

// Follows the taps from the buttons to the listener, first enabled, then with the action disabled,
// then with the listener removed.
TEST_F(PoiDetailScreenTest, CloseAndActionReachTheListenersAndADisabledActionNothing) {
    show(mallShop("", ""));
    settle();
    auto& close = *header().closeButton();
    auto& action = *header().actionButton();
    EXPECT_TRUE(close.simulateTap());
    EXPECT_TRUE(action.simulateTap());
    settle();
    // The codes follow the order of the taps: 2 for close, then 1 for the action.
    EXPECT_EQ(listener->events, (std::vector<int64_t>{2, 1}));

    action.setEnabled(false);
    // Disabling the button stops its taps; the colours checked below come from this call, which
    // has to follow each change of the enabled state.
    screen->locationDetailsView()->updateActionButton();
    EXPECT_FALSE(action.simulateTap());
    settle();
    EXPECT_EQ(listener->events, (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(action.backgroundColor(), ZLVColorZelvor::colorWithHexString("F1F2F4"));
    // The title is an attributed string, so its colour is read from the attributes of its first
    // character.
    EXPECT_EQ(action.attributedTitleForState(ZLVControl::State::normal)->attributesAtIndex(0).foregroundColor,
              ZLVColorZelvor::colorWithHexString("C7CAD1"));

    // A listener removed, or a screen gone, hears nothing more.
    screen->removeListener(listener);
    // The tap still counts as handled by the button; only the listener no longer hears of it.
    EXPECT_TRUE(close.simulateTap());
    settle();
    EXPECT_EQ(listener->events, (std::vector<int64_t>{2, 1}));
}

TEST_F(PoiDetailScreenTest, TheActionButtonFollowsItsStyleAndEnabledState) {
    show(mallShop("", ""));
    auto& details = *screen->locationDetailsView();
    auto& button = *details.actionButton();
    struct Case {
        ZLVPoiLocationDetailsActionButtonStyle style;
        bool enabled;
        const char* title;
        const char* background;
        const char* identifier;
    };
    // The last two cases differ only in the enabled state: title and identifier stay those of the
    // style, and the background alone turns grey.
    for (const Case& c : {
             Case{ZLVPoiLocationDetailsActionButtonStyle::directions, true, "Directions", "346DF1",
                  "map-widget-directions-button"},
             Case{ZLVPoiLocationDetailsActionButtonStyle::navigate, true, "Navigate", "00B46C",
                  "map-widget-navigate-button"},
             Case{ZLVPoiLocationDetailsActionButtonStyle::navigate, false, "Navigate", "F1F2F4",
                  "map-widget-navigate-button"},
         }) {
        SCOPED_TRACE(c.title);
        details.setActionButtonStyle(c.style);
        button.setEnabled(c.enabled);
        // Style and enabled state are set first and the button is then brought up to date once, so
        // the checks see both together.
        details.updateActionButton();
        EXPECT_EQ(button.currentTitle(), c.title);
        EXPECT_EQ(button.backgroundColor(), ZLVColorZelvor::colorWithHexString(c.background));
        EXPECT_EQ(button.accessibilityIdentifier(), c.identifier);
    }

    // Without the action button the row is empty: the header ends 16 points under "From:".
    show(mallShop("", ""), nullptr, 150.0f, false);
    EXPECT_TRUE(header().actionButton()->isHidden());
    EXPECT_DOUBLE_EQ(header().actionStackView()->frame().height(), 0.0);
    // The 16 above the action row stays while the row itself has no height, so the collapsed
    // height is the end of "From:" plus 16, without the 48 of a button.
    EXPECT_DOUBLE_EQ(height(ZLVDrawerState::collapsed), header().fromLabel()->frame().maxY() + 16.0);
}

TEST_F(PoiDetailScreenTest, LoadingTwiceKeepsOneSpinnerContainerThatHidesAgain) {
    show(mallShop("", ""));
    auto& details = *screen->locationDetailsView();
    // The container does not exist until loading is first switched on.
    EXPECT_FALSE(details.spinnerContainerView());
    details.setLoading(true);
    const auto container = details.spinnerContainerView();
    ASSERT_TRUE(container);
    // A second call while already loading must find the existing container; a new one would add a
    // third view to the row.
    details.setLoading(true);
    EXPECT_EQ(details.spinnerContainerView(), container);
    EXPECT_EQ(details.actionStackView()->arrangedSubviews().size(), 2u);
    // A little more than the animation's length, so the checks see its end state and not a moment
    // within it.
    loop->advance(ZLVPoiLocationDetailsView::kLoadingAnimationSeconds + 0.05);
    settle();
    EXPECT_FALSE(container->isHidden());
    window->layoutIfNeeded();
    // The spinner sits beside the button, which gives it its room.
    EXPECT_DOUBLE_EQ(container->frame().width(), 64.0);
    // Button and spinner share the row's 358 points, which leaves the button 294.
    EXPECT_DOUBLE_EQ(details.actionButton()->frame().width(), 358.0 - 64.0);

    details.setLoading(false);
    loop->advance(ZLVPoiLocationDetailsView::kLoadingAnimationSeconds + 0.05);
    settle();
    EXPECT_TRUE(container->isHidden());
    // Ending the loading hides the container but keeps it in the row, ready for the next time.
    EXPECT_EQ(details.actionStackView()->arrangedSubviews().size(), 2u);
}

TEST_F(PoiDetailScreenTest, TheLayoutHasNoConflictOrAmbiguity) {
    // The recorder is shared by the whole process, so lines from earlier tests are removed before
    // this screen is laid out.
    ZLVUIRecorder::shared().clear();
    // The shop's picture in a colour of its own, so that the picture shows where it is drawn.
    server.respond("GET", "/images/tworld-tinted.png", 200, pngHeader(700, 400, 0x7FB2D9FF), "image/png");
    // Image, description and a valid position together fill all the parts, so the check covers the
    // fullest layout.
    show(mallShop(imageAddress("/images/tworld-tinted.png"), "Toys and games."),
         userOn(mallSite(), sample_mall::kSiteId, 1), 150.0f);
    settle();
    // A second layout after the image has arrived, because its size could bring in a conflict that
    // the first one did not have.
    window->layoutIfNeeded();
    for (const std::string& line : recordedCalls()) {
        // rfind with position 0 can only match at the start of the line, so a line that mentions
        // the word further on is not counted.
        EXPECT_EQ(line.rfind("layoutConflict", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("layoutAmbiguous", 0), std::string::npos) << line;
    }
    // The test checks only that the picture could be written; judging it is left to people.
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("poi-details", scratch)));
}

} // namespace
