// The text dump of a small screen, an error card over the map with a list under it, against its
// golden text (tests/fixtures/ui-dumps/): class, identifier, frame, visibility and what each view
// shows, one line per view; and the accessibility identifiers a user-interface test finds views by
// are read back from the dump alone.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVPlatformTextView.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/resources/ZLVImage.h"
#include "support/UIToolkitFixture.h"

namespace {

std::string readGolden(const std::string& name) {
    std::ifstream file(std::string(ZELVOR_FIXTURES_DIR) + "/ui-dumps/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One row per place.
class PlacesSource : public ZLVTableViewDataSource {
public:
    size_t tableViewNumberOfRowsInSection(ZLVTableView&, size_t) override { return places.size(); }
    std::shared_ptr<ZLVTableViewCell> tableViewCellForRowAtIndexPath(ZLVTableView& table,
                                                                     ZLVIndexPath at) override {
        auto cell = table.dequeueReusableCellWithIdentifierForIndexPath("Place", at);
        cell->textLabel().setText(places[at.row]);
        cell->setAccessibilityIdentifier("place-" + std::to_string(at.row));
        return cell;
    }
    std::vector<std::string> places{"Zara", "ejams"};
};

// The screen: a list of places, and over it an error card with an icon, a title, a hidden message and
// two buttons.
class ScreenController : public ZLVViewController {
public:
    void viewDidLoad() override {
        view()->setAccessibilityIdentifier("map-widget");
        auto list = std::make_shared<ZLVTableView>(ZLVRect{0, 400, 390, 444});
        list->setAccessibilityIdentifier("search-results");
        list->setRowHeight(64);
        list->registerClassForCellReuseIdentifier<ZLVTableViewCell>("Place");
        list->setDataSource(source);
        view()->addSubview(list);

        auto card = std::make_shared<ZLVView>(ZLVRect{24.375, 250, 341.25, 300.5});
        card->setAccessibilityIdentifier("map-widget-popup");
        auto close = std::make_shared<ZLVButton>(ZLVRect{277.25, 16, 48, 48});
        close->setAccessibilityIdentifier("map-widget-popup-close-button");
        close->setImage(std::make_shared<ZLVImage>(ZLVSize{24, 24}, 3.0, "close-button"),
                        ZLVControl::State::normal);
        // A column of centred views, the room left over shared between the gaps.
        auto stack = std::make_shared<ZLVStackView>();
        stack->setFrame({24, 64, 293.25, 204.5});
        stack->setAxis(ZLVStackView::Axis::vertical);
        stack->setAlignment(ZLVStackView::Alignment::center);
        stack->setDistribution(ZLVStackView::Distribution::equalSpacing);
        stack->setSpacing(24);
        auto icon = std::make_shared<ZLVImageView>(
            std::make_shared<ZLVImage>(ZLVSize{64, 64}, 3.0, "popup-icon-error"));
        auto title = std::make_shared<ZLVLabel>(ZLVRect{0, 88, 293.25, 40});
        title->setText("Position is not ready");
        auto message = std::make_shared<ZLVPlatformTextView>();
        message->setHidden(true);
        auto action = std::make_shared<ZLVButton>(ZLVRect{56.625, 156.5, 180, 48});
        action->setAccessibilityIdentifier("map-widget-popup-action-button");
        action->setTitle("OK", ZLVControl::State::normal);
        action->setAlpha(0.5);
        for (const auto& arranged : std::vector<std::shared_ptr<ZLVView>>{icon, title, message, action}) {
            stack->addArrangedSubview(arranged);
        }
        card->addSubview(close);
        card->addSubview(stack);
        view()->addSubview(card);
    }

    std::shared_ptr<PlacesSource> source = std::make_shared<PlacesSource>();
};

using ViewDumpTest = UIToolkitFixture;

TEST_F(ViewDumpTest, TheDumpOfASmallScreenMatchesItsGoldenTextAndNamesItsIdentifiers) {
    window->setRootViewController(std::make_shared<ScreenController>());
    window->makeKeyAndVisible();
    settle();
    const std::string dump = window->dumpTree();
    EXPECT_EQ(dump, readGolden("error-card-over-list.txt"));

    std::vector<std::string> identifiers;
    const std::regex identifier(R"rx( id="([^"]*)")rx");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), identifier); it != std::sregex_iterator();
         ++it) {
        identifiers.push_back((*it)[1]);
    }
    EXPECT_EQ(identifiers, (std::vector<std::string>{"map-widget", "search-results", "place-0", "place-1",
                                                     "map-widget-popup", "map-widget-popup-close-button",
                                                     "map-widget-popup-action-button"}));
}

} // namespace
