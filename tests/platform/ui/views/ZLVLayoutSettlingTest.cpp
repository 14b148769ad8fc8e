// A layout pass reports what holds once it has settled: a stack view places its arranged views only
// after the solve that sized it, hidden arranged views take no room, and an empty label
// collapses. Conflicts that last are still reported, once per pass. On the phone-sized window (390 ×
// 844 points, safe area 47 at the top and 34 at the bottom).
#include "platform/ui/views/ZLVLayoutSolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/LayoutWarnings.h"
#include "support/LogCapture.h"
#include "support/UIToolkitFixture.h"

namespace {

std::shared_ptr<ZLVView> sizedView(const std::string& identifier, double width, double height) {
    auto view = std::make_shared<ZLVView>();
    view->setAccessibilityIdentifier(identifier);
    ZLVLayoutConstraint::activateConstraints({
        view->widthAnchor().constraintEqualToConstant(width),
        view->heightAnchor().constraintEqualToConstant(height),
    });
    return view;
}

class LayoutSettlingTest : public UIToolkitFixture {
protected:
    // A vertical stack, alignment trailing, spacing 8, its bottom trailing corner 16 inside the safe area:
    // a map widget's bottom-trailing corner.
    std::shared_ptr<ZLVStackView> cornerStack() {
        auto stack = std::make_shared<ZLVStackView>();
        stack->setAxis(ZLVStackView::Axis::vertical);
        stack->setSpacing(8);
        stack->setAlignment(ZLVStackView::Alignment::trailing);
        stack->setTranslatesAutoresizingMaskIntoConstraints(false);
        window->addSubview(stack);
        ZLVLayoutConstraint::activateConstraints({
            stack->bottomAnchor().constraintEqualToAnchor(window->safeAreaLayoutGuide().bottomAnchor(), -16),
            stack->trailingAnchor().constraintEqualToAnchor(window->safeAreaLayoutGuide().trailingAnchor(),
                                                            -16),
        });
        return stack;
    }
    static std::vector<std::string> reports(const std::string& call) {
        std::vector<std::string> lines;
        for (const auto& entry : ZLVUIRecorder::shared().entriesOfCall(call)) {
            lines.push_back(entry.subject + " | " + entry.detail);
        }
        return lines;
    }
};

// The first pass sizes the stack before the stack places its views; the arranged views' own size
// constraints hold once it has; a hidden one's wait until it shows.
TEST_F(LayoutSettlingTest, ArrangedViewsSizedByTheirOwnConstraintsLayOutWithoutWarnings) {
    const auto stack = cornerStack();
    const auto shown = sizedView("shown", 48, 48);
    const auto hidden = sizedView("hidden", 48, 48);
    // As wide as it likes, at least 50.
    auto wide = std::make_shared<ZLVView>();
    wide->setAccessibilityIdentifier("wide");
    ZLVLayoutConstraint::activateConstraints({
        wide->widthAnchor().constraintGreaterThanOrEqualToConstant(50),
        wide->heightAnchor().constraintEqualToConstant(40),
    });
    stack->addArrangedSubview(hidden);
    stack->addArrangedSubview(wide);
    stack->addArrangedSubview(shown);
    hidden->setHidden(true);

    LogCapture log;
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    EXPECT_EQ(layoutWarnings(log), std::vector<std::string>{});
    EXPECT_EQ(reports("layoutConflict"), std::vector<std::string>{});

    // The stack's bottom trailing corner at (390 − 16, 844 − 34 − 16) = (374, 794); 50 wide (its widest
    // view), 40 + 8 + 48 high: the hidden view takes no room.
    const auto inWindow = [&](const ZLVView& view) {
        return view.convertRectToView(view.bounds(), window.get());
    };
    EXPECT_EQ(inWindow(*stack), (ZLVRect{324, 698, 50, 96}));
    EXPECT_EQ(inWindow(*wide), (ZLVRect{324, 698, 50, 40}));
    EXPECT_EQ(inWindow(*shown), (ZLVRect{326, 746, 48, 48}));

    // Shown, it takes its room and its size.
    hidden->setHidden(false);
    window->layoutIfNeeded();
    EXPECT_EQ(layoutWarnings(log), std::vector<std::string>{});
    EXPECT_EQ(inWindow(*hidden), (ZLVRect{326, 642, 48, 48}));
}

TEST_F(LayoutSettlingTest, AConflictThatLastsIsReportedOncePerPass) {
    const auto stack = cornerStack();
    stack->setAlignment(ZLVStackView::Alignment::fill);
    stack->widthAnchor().constraintEqualToConstant(100)->setActive(true);
    const auto box = sizedView("box", 48, 48);
    stack->addArrangedSubview(box);

    LogCapture log;
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    EXPECT_EQ(box->frame().size.width, 100) << "filled across";
    EXPECT_EQ(reports("layoutConflict"),
              (std::vector<std::string>{"ZLVView(box).width == 48 @1000 | ZLVView(box)"}));
    EXPECT_EQ(log.count("Unable to satisfy the layout constraint ZLVView(box).width == 48"), 1u);
}

TEST_F(LayoutSettlingTest, AnEmptyLabelCollapsesAndItsTextSizesIt) {
    auto label = std::make_shared<ZLVLabel>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setFont(ZLVFont::systemFontOfSize(13));
    window->addSubview(label);
    ZLVLayoutConstraint::activateConstraints({
        label->centerXAnchor().constraintEqualToAnchor(window->centerXAnchor()),
        label->centerYAnchor().constraintEqualToAnchor(window->centerYAnchor()),
    });
    LogCapture log;
    window->layoutIfNeeded();
    EXPECT_EQ(layoutWarnings(log), std::vector<std::string>{});
    EXPECT_EQ(label->frame(), (ZLVRect{195, 422, 0, 0}));

    // Its text's own size, centred.
    label->setText("OK");
    const ZLVSize own = label->intrinsicContentSize();
    ASSERT_GT(own.width, 0);
    ASSERT_GT(own.height, 0);
    window->layoutIfNeeded();
    EXPECT_EQ(layoutWarnings(log), std::vector<std::string>{});
    EXPECT_EQ(label->frame(), (ZLVRect{195 - own.width / 2, 422 - own.height / 2, own.width, own.height}));
}

} // namespace
