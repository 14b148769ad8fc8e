/*
 * Shows a fixed route as a header, a title and a table that pulls its rows from the stored
 * directions. The constructor makes most of the views, and viewDidLoad lays them out from top to
 * bottom and fills the header. That order matters, because each layout step constrains its view to
 * ones already in the hierarchy. Afterwards the drawer asks for heights, which are read from the
 * laid-out frames, and scrolling switches the fade on and off. Button taps arrive as delegate
 * calls and leave through notifyListeners.
 */
#include "ui/screens/ZLVRouteSummaryViewController.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/model/ZLVPathDirection.h"
#include "api/model/ZLVPoi.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/layers/ZLVGradientLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVPathZelvor.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryDirectionCell.h"
#include "ui/screens/ZLVScreenStyle.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

// The directions are read from the member _path, since the parameter has been moved from by then.
// This relies on _path being declared before _directions, because members are initialised in
// declaration order. The delegates are set later, in viewDidLoad, as shared_from_this cannot be
// used during construction.
ZLVRouteSummaryViewController::ZLVRouteSummaryViewController(std::shared_ptr<ZLVPoi> destination,
                                                             std::shared_ptr<ZLVPath> path)
    : _destination(std::move(destination)), _path(std::move(path)),
      _directions(_path ? _path->directions() : ZLVPath::DirectionList{}),
      _locationDetailsView(std::make_shared<ZLVPoiLocationDetailsView>(
          ZLVPoiLocationDetailsActionButtonStyle::navigate, true)),
      _separatorView(std::make_shared<ZLVStackView>()), _directionsTitleLabel(std::make_shared<ZLVLabel>()),
      _directionsGradientView(std::make_shared<ZLVView>()),
      _directionsTableView(std::make_shared<ZLVTableView>()) {}

std::string ZLVRouteSummaryViewController::arrivalSummaryText() const {
    return _path ? ZLVPathZelvor::arrivalSummaryText(*_path) : std::string();
}

void ZLVRouteSummaryViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::clear());
    layOutHeader();
    layOutSeparatorAndTitle();
    layOutTable();
    // Comes after the table, because the fade is constrained to the table's edges and has to lie
    // above it.
    layOutGradient();
    _locationDetailsView->configure(_destination);
    // Set after configure, so that the route's line stands whatever configure puts into this
    // label. Without a route the label is emptied.
    _locationDetailsView->distanceLabel()->setText(arrivalSummaryText());
}

void ZLVRouteSummaryViewController::layOutHeader() {
    const auto& root = view();
    _locationDetailsView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _locationDetailsView->setDelegate(
        std::static_pointer_cast<ZLVRouteSummaryViewController>(shared_from_this()));
    _locationDetailsView->updateActionButton();
    root->addSubview(_locationDetailsView);
    // As short as its content allows, so that the list below takes the room that is left.
    const auto fitting = _locationDetailsView->heightAnchor().constraintEqualToConstant(0.0);
    // A height of zero cannot be reached while the header has content. At priority 1 every
    // stronger constraint wins, and this one just removes the slack that would otherwise leave the
    // height open.
    fitting->setPriority(1);
    ZLVLayoutConstraint::activateConstraints({
        _locationDetailsView->topAnchor().constraintEqualToAnchor(root->topAnchor()),
        _locationDetailsView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
        _locationDetailsView->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor()),
        fitting,
    });
}

void ZLVRouteSummaryViewController::layOutSeparatorAndTitle() {
    const auto& root = view();
    _separatorView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _separatorView->setBackgroundColor(ZLVScreenStyle::color("F1F2F4"));
    root->addSubview(_separatorView);
    ZLVLayoutConstraint::activateConstraints({
        _separatorView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), kSideInset),
        _separatorView->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -kSideInset),
        _separatorView->topAnchor().constraintEqualToAnchor(_locationDetailsView->bottomAnchor()),
        _separatorView->heightAnchor().constraintEqualToConstant(1.0),
    });

    _directionsTitleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    _directionsTitleLabel->setTextColor(ZLVScreenStyle::color("17191C"));
    _directionsTitleLabel->setFont(ZLVScreenStyle::font("Quicksand-Bold", 16.0));
    _directionsTitleLabel->setText(ZLVStrings::stringForKey("Directions"));
    root->addSubview(_directionsTitleLabel);
    // The offset is measured from the line's top edge, and the line is 1 point high, so the gap
    // under it is 15 points. The title has no height constraint: its text decides, and the table
    // starts directly below.
    ZLVLayoutConstraint::activateConstraints({
        _directionsTitleLabel->topAnchor().constraintEqualToAnchor(_separatorView->topAnchor(), kSideInset),
        _directionsTitleLabel->leadingAnchor().constraintEqualToAnchor(_separatorView->leadingAnchor()),
        _directionsTitleLabel->trailingAnchor().constraintEqualToAnchor(_separatorView->trailingAnchor()),
    });
}

void ZLVRouteSummaryViewController::layOutTable() {
    const auto& root = view();
    const auto self = std::static_pointer_cast<ZLVRouteSummaryViewController>(shared_from_this());
    const auto& table = _directionsTableView;
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    table->setBackgroundColor(ZLVColor::white());
    table->setDataSource(std::static_pointer_cast<ZLVTableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ZLVTableViewDelegate>(self));
    table->setSeparatorStyle(ZLVTableView::SeparatorStyle::none);
    table->setTableFooterView(std::make_shared<ZLVView>());
    // Row heights come from the cell's own constraints, so a message of three lines can make its
    // row taller. The estimate of 64 equals the icon's side, which is the height those constraints
    // ask for at least.
    table->setRowHeight(ZLVTableView::kAutomaticDimension);
    table->setEstimatedRowHeight(kEstimatedRowHeight);
    // Must come before the first dequeue, which uses the same identifier in
    // tableViewCellForRowAtIndexPath.
    table->registerClassForCellReuseIdentifier<ZLVRouteSummaryDirectionCell>(
        ZLVRouteSummaryDirectionCell::kIdentifier);
    // With no automatic inset the list rests at offset 0, the value scrollViewDidScroll takes as
    // the top. An added inset would move the resting offset below zero and delay the fade by that
    // much.
    table->setContentInsetAdjustmentBehavior(ZLVScrollView::ContentInsetAdjustmentBehavior::never);
    root->addSubview(table);
    // Kept below required because the view can be shorter than the header and title together. The
    // table's top would then lie below the view's bottom, and since a height cannot be negative,
    // this edge yields instead of breaking a required constraint.
    const auto bottom = table->bottomAnchor().constraintEqualToAnchor(root->bottomAnchor());
    bottom->setPriority(750);
    ZLVLayoutConstraint::activateConstraints({
        table->topAnchor().constraintEqualToAnchor(_directionsTitleLabel->bottomAnchor()),
        table->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
        table->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor()),
        bottom,
    });
}

void ZLVRouteSummaryViewController::layOutGradient() {
    const auto& root = view();
    const auto& gradientView = _directionsGradientView;
    // Starts hidden because the list starts at its top.
    gradientView->setAlpha(0.0);
    auto layer = std::make_shared<ZLVGradientLayer>();
    layer->setFrame(ZLVRect::zero());
    // The far end is white at zero alpha and not the clear colour, so the blend stays white all
    // the way instead of passing through grey.
    layer->setColors({ZLVColor::white(), ZLVColor::white().withAlphaComponent(0.0)});
    gradientView->layer()->insertSublayerAtIndex(layer, 0);
    _directionsGradientLayer = std::move(layer);
    gradientView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(gradientView);
    ZLVLayoutConstraint::activateConstraints({
        gradientView->leadingAnchor().constraintEqualToAnchor(_directionsTableView->leadingAnchor()),
        gradientView->trailingAnchor().constraintEqualToAnchor(_directionsTableView->trailingAnchor()),
        gradientView->topAnchor().constraintEqualToAnchor(_directionsTableView->topAnchor()),
        gradientView->heightAnchor().constraintEqualToConstant(kGradientHeight),
    });
}

void ZLVRouteSummaryViewController::viewDidLayoutSubviews() {
    ZLVViewController::viewDidLayoutSubviews();
    // Constraints size the view but not a layer inserted into it, so the layer's zero frame is
    // replaced after each layout pass. It takes the bounds, because a sublayer is placed in its
    // parent's own coordinates. The pointer is null until layOutGradient has run.
    if (_directionsGradientLayer) {
        _directionsGradientLayer->setFrame(_directionsGradientView->bounds());
    }
}

void ZLVRouteSummaryViewController::notifyListeners(
    void (ZLVRouteSummaryEventsListener::*event)(ZLVRouteSummaryViewController&)) {
    // Both captures are weak, so a waiting task keeps neither the screen nor its listeners alive.
    const std::weak_ptr<ZLVRouteSummaryViewController> weak =
        std::static_pointer_cast<ZLVRouteSummaryViewController>(shared_from_this());
    ZLVDispatchAsyncOnMainQueue([weak, listeners = std::weak_ptr(_listenerManager), event] {
        const auto screen = weak.lock();
        const auto manager = listeners.lock();
        if (!screen || !manager) {
            return;
        }
        // The lambda holds the locked screen for the whole round. A listener that answers a close
        // tap by replacing this screen therefore cannot destroy it while later listeners still
        // receive the reference.
        manager->notifyListeners(
            [screen, event](ZLVRouteSummaryEventsListener& listener) { (listener.*event)(*screen); });
    });
}

void ZLVRouteSummaryViewController::poiLocationDetailsViewDidTapClose(ZLVPoiLocationDetailsView& view) {
    (void)view;
    notifyListeners(&ZLVRouteSummaryEventsListener::routeSummaryDidTapClose);
}

void ZLVRouteSummaryViewController::poiLocationDetailsViewDidTapAction(ZLVPoiLocationDetailsView& view) {
    (void)view;
    notifyListeners(&ZLVRouteSummaryEventsListener::routeSummaryDidTapNavigateButton);
}

size_t ZLVRouteSummaryViewController::tableViewNumberOfRowsInSection(ZLVTableView& tableView,
                                                                     size_t section) {
    (void)tableView;
    (void)section;
    // The section is ignored, so this count is right for a table with one section. Null entries
    // are counted too and keep their row.
    return _directions.size();
}

std::shared_ptr<ZLVTableViewCell>
ZLVRouteSummaryViewController::tableViewCellForRowAtIndexPath(ZLVTableView& tableView,
                                                              ZLVIndexPath indexPath) {
    auto dequeued = tableView.dequeueReusableCellWithIdentifierForIndexPath(
        ZLVRouteSummaryDirectionCell::kIdentifier, indexPath);
    const auto cell = std::dynamic_pointer_cast<ZLVRouteSummaryDirectionCell>(dequeued);
    // Falls back to a plain empty cell instead of returning null. This covers a dequeued cell of
    // another class, a row past the end and a null direction: with five entries of which one is
    // null, the table has five rows and one of them is blank.
    if (!cell || indexPath.row >= _directions.size() || !_directions[indexPath.row]) {
        return std::make_shared<ZLVTableViewCell>(ZLVTableViewCell::Style::defaultStyle, std::string());
    }
    cell->configure(*_directions[indexPath.row]);
    return cell;
}

void ZLVRouteSummaryViewController::scrollViewDidScroll(ZLVScrollView& scrollView) {
    // Strictly above zero, so resting at the top and being pulled down past it (a negative offset)
    // both keep the fade hidden, while an offset of 0.5 shows it fully.
    _directionsGradientView->setAlpha(scrollView.contentOffset().y > 0.0 ? 1.0 : 0.0);
}

// The stack's frame is taken as measured inside the header, so the header's own origin is added: a
// header at 0 with a stack from 120 to 164 gives 164. The result means something once layout has
// run.
double ZLVRouteSummaryViewController::headerBottom() const {
    // At the header's action row: below it the header has only its margin.
    return _locationDetailsView->frame().origin.y + _locationDetailsView->actionStackView()->frame().maxY();
}

// Closed asks for no height. As an example for expanded, a table starting at 230 with six rows of
// 64 points asks for 230 + 384 = 614. The return after the switch is for a value outside the three
// states.
std::optional<double> ZLVRouteSummaryViewController::drawerContentHeight(ZLVDrawerViewController& drawer,
                                                                         ZLVDrawerState state) {
    (void)drawer;
    switch (state) {
    case ZLVDrawerState::closed:
        return std::nullopt;
    case ZLVDrawerState::collapsed:
        return headerBottom();
    case ZLVDrawerState::expanded:
        // The end of the last row. A list taller than the room asks for more than the drawer allows,
        // which then stands at its tallest with the table's bottom edge at its own. The table's present
        // height is no measure of the room: the drawer sizes the table by this very answer, so a table
        // first laid out without height would never grow.
        return _directionsTableView->frame().origin.y + _directionsTableView->contentSize().height;
    }
    return std::nullopt;
}

// The map's controls show while the drawer is closed; over the summary only the exit button stays.
std::set<int64_t> ZLVRouteSummaryViewController::visibleComponentTypes(ZLVDrawerViewController& drawer,
                                                                       ZLVDrawerState state) {
    (void)drawer;
    // Collapsed and expanded share the second answer, so the visible controls stay the same while
    // the user drags between them.
    if (state == ZLVDrawerState::closed) {
        return ZLVAllMapWidgetComponentTypeSet();
    }
    return {static_cast<int64_t>(ZLVMapWidgetComponentType::exitButton)};
}
