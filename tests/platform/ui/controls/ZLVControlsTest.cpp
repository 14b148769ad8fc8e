// Controls driven as a user would: a simulated tap reaches a button's target once and only when a
// finger could reach it; titles and images per state fall back to the normal state's; a label's plain
// and attributed texts are one; a text field edits through its delegate's questions while it holds
// the keyboard focus; a switch flips.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVSwitch.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/resources/ZLVImage.h"
#include "support/UIToolkitFixture.h"

namespace {

using ControlsTest = UIToolkitFixture;

// Neither view is ever put in a window, so simulateTap works on the view tree alone. A refused tap
// below therefore comes from the state a case sets and not from a missing window.
TEST_F(ControlsTest, ASimulatedTapCallsTheButtonsTargetOnceAndOnlyWhenAFingerCouldReachIt) {
    auto container = std::make_shared<ZLVView>(ZLVRect{0, 0, 200, 200});
    auto button = std::make_shared<ZLVButton>(ZLVRect{10, 10, 100, 44});
    container->addSubview(button);
    int taps = 0;
    std::vector<std::string> events;
    // Nothing reads this value. Its address is the identity the first target is registered under,
    // and the same address removes that target at the end.
    const int owner = 0;
    // Two events are joined into one mask for a single registration. If the button called per
    // event instead of per registration, one tap would leave taps at 2.
    button->addTarget(
        &owner,
        [&](ZLVControl& sender) {
            EXPECT_EQ(&sender, button.get());
            ++taps;
        },
        ZLVControl::Events::touchUpInside | ZLVControl::Events::primaryActionTriggered);
    // A target with no owner. Removing by owner later leaves it in place, which is how the end of
    // the test tells the two registrations apart.
    button->addTarget(
        nullptr,
        [&](ZLVControl& sender) { events.push_back(sender.isHighlighted() ? "down highlighted" : "down"); },
        ZLVControl::Events::touchDown);

    EXPECT_TRUE(button->simulateTap());
    EXPECT_EQ(taps, 1) << "one target listening to two events of the tap is called once";
    EXPECT_EQ(events, (std::vector<std::string>{"down highlighted"}));
    // The highlight lasts as long as the press: the touchDown block saw it on, and it is off again
    // once simulateTap returns.
    EXPECT_FALSE(button->isHighlighted());

    // The blocks are plain function pointers, so the lambdas below can't capture anything. That is
    // why the container and the button are passed in.
    struct Case {
        const char* name;
        void (*block)(ZLVView& container, ZLVButton& button);
        void (*unblock)(ZLVView& container, ZLVButton& button);
    };
    // The transparent case uses an alpha of 0.005 instead of 0, so a view that is merely almost
    // invisible already keeps the finger out. Three of the five cases change the superview alone
    // and leave the button's own settings as they were.
    const std::vector<Case> blocked = {
        {"disabled", [](ZLVView&, ZLVButton& b) { b.setEnabled(false); },
         [](ZLVView&, ZLVButton& b) { b.setEnabled(true); }},
        {"hidden", [](ZLVView&, ZLVButton& b) { b.setHidden(true); },
         [](ZLVView&, ZLVButton& b) { b.setHidden(false); }},
        {"superview hidden", [](ZLVView& c, ZLVButton&) { c.setHidden(true); },
         [](ZLVView& c, ZLVButton&) { c.setHidden(false); }},
        {"superview transparent", [](ZLVView& c, ZLVButton&) { c.setAlpha(0.005); },
         [](ZLVView& c, ZLVButton&) { c.setAlpha(1); }},
        {"superview takes no touches", [](ZLVView& c, ZLVButton&) { c.setUserInteractionEnabled(false); },
         [](ZLVView& c, ZLVButton&) { c.setUserInteractionEnabled(true); }},
    };
    // The order is block, tap, unblock. A state left on would make the following cases pass for
    // the wrong reason, because the button would be unreachable already.
    for (const Case& c : blocked) {
        SCOPED_TRACE(c.name);
        c.block(*container, *button);
        EXPECT_FALSE(button->simulateTap());
        c.unblock(*container, *button);
    }
    // Still the one call from the first tap, so the five refused taps reached no target.
    EXPECT_EQ(taps, 1);

    // Naming all events takes the owner's registration out of both events it listened to. The tap
    // still succeeds afterwards because its result says that the button was reached, while taps
    // stays at 1.
    button->removeTarget(&owner, ZLVControl::Events::allEvents);
    EXPECT_EQ(button->actionCountForControlEvents(ZLVControl::Events::touchUpInside), 0u);
    EXPECT_EQ(button->actionCountForControlEvents(ZLVControl::Events::touchDown), 1u);
    EXPECT_TRUE(button->simulateTap());
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlsTest, AButtonsValuesPerStateFallBackToTheNormalStates) {
    auto button = std::make_shared<ZLVButton>();
    const auto close = std::make_shared<ZLVImage>(ZLVSize{24, 24}, 1.0, "close-button");
    button->setTitle("Exit", ZLVControl::State::normal);
    button->setTitle("Exiting", ZLVControl::State::highlighted);
    button->setTitleColor(ZLVColor::white(), ZLVControl::State::normal);
    button->setImage(close, ZLVControl::State::normal);
    // Disabled has no title of its own and gets the normal one. Highlighted has one and keeps it.
    EXPECT_EQ(button->titleForState(ZLVControl::State::disabled), "Exit");
    EXPECT_EQ(button->titleForState(ZLVControl::State::highlighted), "Exiting");
    EXPECT_EQ(button->titleColorForState(ZLVControl::State::selected), ZLVColor::white());
    EXPECT_EQ(button->currentImage(), close);
    EXPECT_EQ(button->accessibilityLabel(), "Exit");
    EXPECT_EQ(button->titleLabel().text(), "Exit");

    // Selecting comes first so that the current values are read from the selected state. It has no
    // plain title, so without the attributed one the current title would fall back to "Exit".
    button->setSelected(true);
    button->setAttributedTitle(ZLVAttributedString("Navigate"), ZLVControl::State::selected);
    EXPECT_EQ(button->currentTitle(), "Navigate") << "an attributed title wins";
    EXPECT_EQ(button->titleLabel().attributedText()->string(), "Navigate");
    button->setAccessibilityIdentifier("map-widget-navigate-button");
    // The frame is all zeros because the button was made without one. The image was set for the
    // normal state alone, so the selected button shows it by falling back.
    EXPECT_EQ(button->dumpTree(), "ZLVButton id=\"map-widget-navigate-button\" frame=(0 0 0 0) "
                                  "title=\"Navigate\" image=\"close-button\" placeholder\n")
        << "an image made in code has no pixels";
    // Passing no title removes the highlighted entry instead of storing an empty text, so the
    // lookup that gave "Exiting" above falls back to normal again.
    button->setTitle(std::nullopt, ZLVControl::State::highlighted);
    EXPECT_EQ(button->titleForState(ZLVControl::State::highlighted), "Exit");
}

TEST_F(ControlsTest, ALabelsPlainAndAttributedTextsAreOne) {
    auto label = std::make_shared<ZLVLabel>();
    EXPECT_TRUE(label->isAccessibilityElement());
    // Font and colour are set before there is a text. The attributed form must still carry them
    // once the text arrives.
    label->setFont(ZLVFont{"Quicksand-Bold", 32});
    label->setTextColor({0x17 / 255.0, 0x19 / 255.0, 0x1C / 255.0, 1});
    label->setText("Position is not ready");
    // Stops the test here if there is no attributed text, because the lines below look inside it.
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(label->attributedText()->attributesAtIndex(0).font, (ZLVFont{"Quicksand-Bold", 32}));
    // This style changes after the text was set, so the attributed form has to be kept up to date
    // and not built just once. Index 3 is an arbitrary character inside the text.
    label->setTextAlignment(ZLVTextAlignment::center);
    EXPECT_EQ(label->attributedText()->attributesAtIndex(3).paragraphStyle->alignment,
              ZLVTextAlignment::center)
        << "a plain text follows the label's style";
    EXPECT_EQ(label->accessibilityLabel(), "Position is not ready");

    // A colour and nothing else. The comparison after setFont covers the whole attribute set, so a
    // font slipped in by the label would make it fail.
    ZLVAttributedString::Attributes blue;
    blue.foregroundColor = ZLVColor::systemBlue();
    label->setAttributedText(ZLVAttributedString("Loading", blue));
    EXPECT_EQ(label->text(), "Loading");
    label->setFont(ZLVFont{"Quicksand-Medium", 13});
    EXPECT_EQ(label->attributedText()->attributesAtIndex(0), blue)
        << "an attributed text keeps its own style";
    // A label given in code wins over the text "Loading", which would otherwise be read out.
    label->setAccessibilityLabel("Busy");
    EXPECT_EQ(label->accessibilityLabel(), "Busy");
    // Clearing the plain text clears the attributed one with it, and the dump then has no text to
    // show.
    label->setText(std::nullopt);
    EXPECT_FALSE(label->attributedText());
    EXPECT_EQ(label->dumpTree(), "ZLVLabel frame=(0 0 0 0)\n");
}

// Answers the text field's questions as set, and writes what it heard.
class FieldDelegate : public ZLVTextFieldDelegate {
public:
    // The answer is read from the field at the moment of the question, so a test can flip it
    // between two calls.
    bool textFieldShouldBeginEditing(ZLVTextField&) override { return begins; }
    void textFieldDidBeginEditing(ZLVTextField&) override { heard.push_back("didBegin"); }
    bool textFieldShouldEndEditing(ZLVTextField&) override { return ends; }
    void textFieldDidEndEditing(ZLVTextField&) override { heard.push_back("didEnd"); }
    bool textFieldShouldChangeCharactersInRangeReplacementString(ZLVTextField& field, ZLVRange range,
                                                                 const std::string& replacement) override {
        // Writes the range as location+length, then the replacement, then the text as it stands
        // while the change is still a question. Replacing the first letter of "Zara" by S gives
        // "change 0+1 'S' of 'Zara'".
        heard.push_back("change " + std::to_string(range.location) + "+" + std::to_string(range.length) +
                        " '" + replacement + "' of '" + field.text() + "'");
        // Refuses a replacement that is exactly one space. A longer text with a space in it would
        // pass.
        return replacement != " ";
    }
    bool textFieldShouldClear(ZLVTextField&) override {
        heard.push_back("clear");
        return true;
    }
    bool textFieldShouldReturn(ZLVTextField&) override {
        heard.push_back("return");
        return true;
    }

    bool begins = true;
    bool ends = true;
    // One list for what the delegate hears, so the order between the different calls can be
    // checked as well.
    std::vector<std::string> heard;
};

TEST_F(ControlsTest, ATextFieldEditsThroughItsDelegateWhileItHoldsTheKeyboardFocus) {
    auto field = std::make_shared<ZLVTextField>();
    auto delegate = std::make_shared<FieldDelegate>();
    field->setDelegate(delegate);
    field->setClearButtonMode(ZLVTextField::ViewMode::always);
    std::vector<std::string> events;
    // The four targets write into one list, so the expected value at the end also fixes the order
    // between the events.
    field->addTarget(
        nullptr, [&](ZLVControl&) { events.push_back("began"); }, ZLVControl::Events::editingDidBegin);
    field->addTarget(
        nullptr, [&](ZLVControl&) { events.push_back("changed"); }, ZLVControl::Events::editingChanged);
    field->addTarget(
        nullptr, [&](ZLVControl&) { events.push_back("ended"); }, ZLVControl::Events::editingDidEnd);
    field->addTarget(
        nullptr, [&](ZLVControl&) { events.push_back("exit"); }, ZLVControl::Events::editingDidEndOnExit);

    // These two refusals leave no trace: both lists at the end start with the later, successful
    // begin.
    EXPECT_FALSE(field->becomeFirstResponder()) << "in no window";
    EXPECT_FALSE(field->simulateTyping("a"));
    window->addSubview(field);
    window->makeKeyAndVisible();
    // The field is in a window now, so the delegate's answer is all that differs between the
    // refused and the accepted attempt.
    delegate->begins = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    delegate->begins = true;
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());

    // Typing goes in at the end of the text: at 0 in the empty field, then at 4 after "Zara". The
    // refused space changes nothing and sends no event.
    EXPECT_TRUE(field->simulateTyping("Zara"));
    EXPECT_FALSE(field->simulateTyping(" ")) << "refused by the delegate";
    EXPECT_TRUE(field->simulateReplaceCharactersInRange({0, 1}, "S"));
    EXPECT_EQ(field->text(), "Sara");
    // A text set in code asks the delegate nothing and sends no editingChanged, which is why
    // neither list has an entry for it.
    field->setText("set in code");
    // Clearing has a question of its own, so no "change" is heard, but it does send
    // editingChanged. The second tap finds an empty field and never gets as far as asking.
    EXPECT_TRUE(field->simulateClearButtonTap());
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->simulateClearButtonTap()) << "nothing to clear";
    EXPECT_TRUE(field->simulateReturnKey());

    // The refusal keeps the field in editing: a single "didEnd" is heard, from the second attempt.
    delegate->ends = false;
    EXPECT_FALSE(field->resignFirstResponder());
    delegate->ends = true;
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->heard,
              (std::vector<std::string>{"didBegin", "change 0+0 'Zara' of ''", "change 4+0 ' ' of 'Zara'",
                                        "change 0+1 'S' of 'Zara'", "clear", "return", "didEnd"}));
    // The three changes are the typed name, the replaced letter and the clear button.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "changed", "changed", "exit", "ended"}));
    field->setPlaceholder("Search");
    // Searches the dump instead of comparing it whole, because the window writes its own line too.
    EXPECT_NE(window->dumpTree().find("ZLVTextField frame=(0 0 0 0) placeholder=\"Search\""),
              std::string::npos)
        << window->dumpTree();
}

TEST_F(ControlsTest, ASwitchFlipsOnTheUsersToggleAndTellsItsTargets) {
    auto toggle = std::make_shared<ZLVSwitch>();
    int changes = 0;
    toggle->addTarget(
        nullptr, [&](ZLVControl&) { ++changes; }, ZLVControl::Events::valueChanged);
    // Turns the switch on first, so that the user's toggle has to bring it back to off.
    toggle->setOn(true, true);
    EXPECT_EQ(changes, 0) << "code tells nobody";
    EXPECT_TRUE(toggle->simulateToggle());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
    toggle->setEnabled(false);
    // A disabled switch refuses the toggle and keeps its value, so the dump still says off.
    EXPECT_FALSE(toggle->simulateToggle());
    EXPECT_EQ(toggle->dumpTree(), "ZLVSwitch frame=(0 0 51 31) off\n");
}

} // namespace
