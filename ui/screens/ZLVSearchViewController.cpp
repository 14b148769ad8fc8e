/*
 * Runs the search screen from a keystroke to the result rows. An edit is normalised, written back
 * to the field and, after a delay, handed to the base class as the search text; updateUi reads the
 * results into _poiGroups, from which the table callbacks make sections, rows and footers.
 * _expandedSection is an index into those groups, so updateUi clears it whenever it takes a new
 * set. The drawer's moves fade the table and the building filter in and out. loadView makes the
 * controls for a scene alone, so the methods check each view before using it.
 */
#include "ui/screens/ZLVSearchViewController.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiGroup.h"
#include "api/model/ZLVSite.h"
#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVCollectionView.h"
#include "platform/ui/controls/ZLVCollectionViewCell.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTableViewCell.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/resources/ZLVStoryboard.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/screens/ZLVMapWidgetStoryboard.h"
#include "ui/screens/ZLVPoiWalkingTime.h"
#include "ui/screens/ZLVScreenStyle.h"
#include "ui/screens/ZLVSearchBar.h"
#include "ui/screens/ZLVSearchFilterCollectionViewCell.h"
#include "ui/screens/ZLVSearchResultTableViewCell.h"
#include "ui/screens/ZLVSearchTableFooterView.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVWayfindingTexts.h"

#include <utility>

namespace {

// How long the cancel button takes to appear or go when the drawer changes state.
constexpr double kCancelButtonSeconds = 0.2;
// A result row's height: the card's three lines (the title at 20 points, the walking-time line 18 high,
// the location line at 13 points) with their gaps and margins (12 + 25 + 4 + 18 + 4 + 16.25 + 12), so
// that no line is squeezed onto another or cut by the next row.
constexpr double kResultRowHeight = 92.0;

// The number of bytes of the UTF-8 white-space character starting at `i`, or 0 when the character there
// is none: the ASCII blanks and the Unicode space separators, line and paragraph separators.
size_t whiteSpaceLength(const std::string& text, size_t i) {
    // The bytes are compared as unsigned, because plain char may be signed and 0xC2 would then
    // read as a negative number and match nothing.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
        return 1;
    }
    // The two-byte blanks: U+0085 (next line) and U+00A0 (no-break space).
    if (c == 0xC2 && i + 1 < text.size() && (byte(i + 1) == 0x85 || byte(i + 1) == 0xA0)) {
        return 2;
    }
    // Too few bytes are left for a three-byte character, so a sequence cut off at the end of the
    // text counts as no blank, and the reads below stay inside the string.
    if (i + 2 >= text.size()) {
        return 0;
    }
    // Packs the three UTF-8 bytes into one number, not into the code point. U+2009 is stored as E2
    // 80 89, which gives 0xE28089 and falls into the first range below.
    const uint32_t point =
        (static_cast<uint32_t>(c) << 16) | (static_cast<uint32_t>(byte(i + 1)) << 8) | byte(i + 2);
    const bool space = point == 0xE19A80                           // U+1680
                       || (point >= 0xE28080 && point <= 0xE2808A) // U+2000..U+200A
                       || point == 0xE280A8 || point == 0xE280A9   // U+2028, U+2029
                       || point == 0xE280AF || point == 0xE2819F   // U+202F, U+205F
                       || point == 0xE38080;                       // U+3000
    return space ? 3 : 0;
}

// The location line of a row: level, building and site titles, each present part after ", ".
std::string locationText(const ZLVPoi& poi) {
    // A missing part leaves no stray separator: with a level "Ground" and a site "Campus" but no
    // building the line reads "Ground, Campus". A point of interest without a location gives an
    // empty line.
    std::string text;
    const auto add = [&text](const std::string& part) {
        if (!text.empty()) {
            text += ", ";
        }
        text += part;
    };
    const auto location = poi.location();
    if (!location) {
        return text;
    }
    if (const auto level = location->level()) {
        add(level->title());
    }
    if (const auto building = location->building()) {
        add(building->title());
    }
    if (const auto site = location->site()) {
        add(site->title());
    }
    return text;
}

// The scene's result cell: one card holding the title, the walking-time line with the badge beside it,
// and the location line.
std::shared_ptr<ZLVTableViewCell> makeResultCell(const std::string& identifier, int64_t cardTag) {
    // Views are put into their superviews first, then constrained, because the helpers tie each
    // view to its superview or to a sibling. The outlets are set last but one, so that
    // awakeFromNib finds them as it would in a cell loaded from a scene.
    auto cell =
        std::make_shared<ZLVSearchResultTableViewCell>(ZLVTableViewCell::Style::defaultStyle, identifier);
    auto card = std::make_shared<ZLVView>();
    card->setTag(cardTag);
    auto title = std::make_shared<ZLVLabel>();
    auto subtitle1 = std::make_shared<ZLVLabel>();
    auto subtitle2 = std::make_shared<ZLVLabel>();
    auto badge = std::make_shared<ZLVView>();
    auto badgeLabel = std::make_shared<ZLVLabel>();
    cell->contentView()->addSubview(card);
    card->addSubview(title);
    card->addSubview(subtitle1);
    card->addSubview(badge);
    badge->addSubview(badgeLabel);
    card->addSubview(subtitle2);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*card, {0, 16, 0, 16}, false);
    ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*title, 12.0, std::nullopt, 16.0, 16.0, false);
    // The title keeps its text's height; the location line takes what the row has to spare.
    title->setContentHuggingPriority(ZLVLayoutPriority::defaultLow + 1.0f, ZLVLayoutAxis::vertical);
    ZLVViewZelvor::zlv_addTopConstraintToView(*subtitle1, title.get(), ZLVLayoutAttribute::bottom, 4.0);
    ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(*subtitle1, 16.0, false);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*subtitle1, 120.0);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*subtitle1, 18.0);
    ZLVViewZelvor::zlv_addTopConstraintToView(*badge, title.get(), ZLVLayoutAttribute::bottom, 4.0);
    // The badge starts where the walking-time line ends plus a gap: 16 + 120 + 8 = 144. A wider
    // line needs this number moved with it.
    ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(*badge, 144.0, false);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*badge, 72.0);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*badge, 18.0);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*badgeLabel, {2, 6, 2, 6}, false);
    ZLVViewZelvor::zlv_addTopConstraintToView(*subtitle2, subtitle1.get(), ZLVLayoutAttribute::bottom, 4.0);
    ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*subtitle2, std::nullopt, 12.0, 16.0, 16.0, false);
    cell->setCardViews({card});
    cell->setTitleLabel(title);
    cell->setSubtitleLabel1(subtitle1);
    cell->setSubtitleLabel2(subtitle2);
    cell->setNearestBackgroundView(badge);
    cell->setNearestLabel(badgeLabel);
    cell->awakeFromNib();
    return cell;
}

std::shared_ptr<ZLVCollectionViewCell> makeFilterCell(const std::string& identifier) {
    // The 80 by 36 frame is a starting size, the same as the layout's item size. The label's
    // insets of 8 and 12 points inside the box are what lets the cell grow with its text.
    auto cell = std::make_shared<ZLVSearchFilterCollectionViewCell>(ZLVRect{0, 0, 80, 36}, identifier);
    auto box = std::make_shared<ZLVView>();
    auto label = std::make_shared<ZLVLabel>();
    cell->contentView()->addSubview(box);
    box->addSubview(label);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*box, {0, 0, 0, 0}, false);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*label, {8, 12, 8, 12}, false);
    cell->setContainerView(box);
    cell->setTextLabel(label);
    cell->awakeFromNib();
    return cell;
}

// Hears the POI manager for the screen, which it holds weakly, so that the screen can unregister it
// while going away.
class PoiContentForwarder : public ZLVPoiManagerDelegate {
public:
    explicit PoiContentForwarder(std::weak_ptr<ZLVSearchViewController> screen)
        : _screen(std::move(screen)) {}
    // The lock keeps the screen alive during the call; once the screen is gone the notification is
    // dropped.
    void onPoiManagerChangedPoisForSite(const std::shared_ptr<ZLVSite>& site) override {
        if (const auto screen = _screen.lock()) {
            screen->onPoiManagerChangedPoisForSite(site);
        }
    }

private:
    const std::weak_ptr<ZLVSearchViewController> _screen;
};

} // namespace

// The scenes must be registered before the storyboard is asked for one. If the storyboard or the
// scene is not found, or the scene is of another class, the caller still gets a screen, so the
// result is not null.
std::shared_ptr<ZLVSearchViewController> ZLVSearchViewController::instantiateFromStoryboard() {
    ZLVMapWidgetStoryboard::registerScenes();
    const auto storyboard = ZLVStoryboard::storyboardWithName(ZLVMapWidgetStoryboard::kName);
    std::shared_ptr<ZLVSearchViewController> screen;
    if (storyboard) {
        screen = std::dynamic_pointer_cast<ZLVSearchViewController>(
            storyboard->instantiateViewControllerWithIdentifier(ZLVMapWidgetStoryboard::kSearchScene));
    }
    return screen ? screen : std::make_shared<ZLVSearchViewController>();
}

ZLVSearchViewController::ZLVSearchViewController() = default;

// While a destructor runs, weak_from_this() can no longer be locked, so the screen could not pass
// itself to removeListener. It passes the forwarder it registered in viewDidLoad instead. The
// library may have gone by now, hence the checks.
ZLVSearchViewController::~ZLVSearchViewController() {
    if (_cancellableSearchJob) {
        _cancellableSearchJob->cancel();
    }
    if (_poiContentListener) {
        if (const auto zelvor = Zelvor::shared(); zelvor) {
            if (const auto manager = zelvor->poiManager()) {
                manager->removeListener(_poiContentListener);
            }
        }
    }
}

// Null while no shared_ptr owns the screen, which includes its constructor and destructor. The
// cast is needed because the shared pointer comes from a base class.
std::shared_ptr<ZLVSearchViewController> ZLVSearchViewController::sharedSearchSelf() {
    const auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<ZLVSearchViewController>(self) : nullptr;
}

// Joins the words of the text with single blanks, dropping leading blanks and turning other kinds
// of blank into ' '. One trailing blank survives if the text ends in a plain space, so that a user
// can go on to a second word: "  red \t door  " becomes "red door ".
std::string ZLVSearchViewController::normalizedSearchText(const std::string& text) {
    std::string normalized;
    std::string word;
    const auto endWord = [&] {
        if (!word.empty()) {
            if (!normalized.empty()) {
                normalized += ' ';
            }
            normalized += word;
            word.clear();
        }
    };
    for (size_t i = 0; i < text.size();) {
        const size_t blank = whiteSpaceLength(text, i);
        if (blank > 0) {
            endWord();
            i += blank;
        } else {
            // Copying byte by byte keeps longer characters whole: their continuation bytes lie in
            // 0x80 to 0xBF, and none of the blanks tested for starts with such a byte.
            word += text[i];
            ++i;
        }
    }
    endWord();
    // Only after a word: blanks of any kind with nothing else are no search.
    if (!normalized.empty() && text.back() == ' ') {
        // Here text.back() was a plain space. A text that ends in a tab or a no-break space loses
        // it: "red\t" gives "red".
        normalized += ' ';
    }
    return normalized;
}

std::shared_ptr<ZLVTextField> ZLVSearchViewController::searchTextField() const {
    const auto bar = searchBar();
    return bar ? bar->textField() : nullptr;
}

// True from an edit until its delayed search has run or been cancelled.
bool ZLVSearchViewController::hasPendingSearch() const {
    return _cancellableSearchJob && _cancellableSearchJob->isPending();
}

// --- Views

void ZLVSearchViewController::loadView() {
    auto root = std::make_shared<ZLVView>();
    setView(root);
    // Outside a scene the root stays empty and the outlets unset, which is why the other methods
    // test each outlet for null.
    if (!_isScene) {
        return;
    }
    auto bar = std::make_shared<ZLVSearchBar>();
    bar->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto filterContainer = std::make_shared<ZLVView>();
    filterContainer->setTranslatesAutoresizingMaskIntoConstraints(false);
    ZLVCollectionViewFlowLayout layout;
    layout.scrollDirection = ZLVCollectionViewFlowLayout::ScrollDirection::horizontal;
    layout.itemSize = {80.0, 36.0};
    layout.minimumLineSpacing = 8.0;
    layout.sectionInset = {20.0, 16.0, 20.0, 16.0};
    auto filter = std::make_shared<ZLVCollectionView>(ZLVRect::zero(), layout);
    filter->registerClassForCellWithReuseIdentifier(makeFilterCell, kSearchFilterCell);
    auto table = std::make_shared<ZLVTableView>();
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    table->setSeparatorStyle(ZLVTableView::SeparatorStyle::none);
    // The sum given for kResultRowHeight comes to 91.25, so a row has 0.75 points to spare, which
    // makeResultCell leaves to the location line.
    table->setRowHeight(kResultRowHeight);
    table->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) { return makeResultCell(identifier, 0); }, kSingleResultCell);
    table->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) { return makeResultCell(identifier, 0); }, kTopResultCell);
    table->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) { return makeResultCell(identifier, 2); }, kMiddleResultCell);
    auto label = std::make_shared<ZLVLabel>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setTextAlignment(ZLVTextAlignment::center);

    root->addSubview(bar);
    root->addSubview(filterContainer);
    filterContainer->addSubview(filter);
    root->addSubview(table);
    root->addSubview(label);
    ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*bar, 0.0, std::nullopt, 0.0, 0.0, false);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*bar, ZLVSearchBar::kHeight);
    ZLVViewZelvor::zlv_addTopConstraintToView(*filterContainer, bar.get(), ZLVLayoutAttribute::bottom, 0.0);
    ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*filterContainer, std::nullopt, std::nullopt, 0.0, 0.0,
                                                       false);
    // The filter starts at its hidden height. The constraint is kept so that
    // updateBuildingFilterContainer can change its constant, and the table, hung below the
    // container, moves with it.
    const auto height =
        ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*filterContainer, kFilterHiddenHeight);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*filter, {0, 0, 0, 0}, false);
    ZLVViewZelvor::zlv_addTopConstraintToView(*table, filterContainer.get(), ZLVLayoutAttribute::bottom, 0.0);
    ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*table, std::nullopt, 0.0, 0.0, 0.0, false);
    ZLVViewZelvor::zlv_addTopConstraintToView(*label, filterContainer.get(), ZLVLayoutAttribute::bottom,
                                              24.0);
    ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*label, std::nullopt, std::nullopt, 24.0, 24.0, false);

    // Set after the whole tree is built, so no outlet points at a view that is not yet placed.
    _searchBar = bar;
    _collectionViewContainerView = filterContainer;
    _collectionViewContainerHeightConstraint = height;
    _collectionView = filter;
    _tableView = table;
    _noResultsLabel = label;
}

void ZLVSearchViewController::viewDidLoad() {
    ZLVBaseSearchViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::clear());
    // May be null if no shared_ptr owns the screen; the weak delegates below are then empty and no
    // content listener is registered.
    const auto self = sharedSearchSelf();
    if (const auto table = tableView()) {
        table->setDataSource(std::weak_ptr<ZLVTableViewDataSource>(self));
        table->setDelegate(std::weak_ptr<ZLVTableViewDelegate>(self));
        table->setBackgroundColor(ZLVColor::clear());
        table->setContentInset({0.0, 0.0, 8.0, 0.0});
        // Table and filter start invisible. They appear through drawerTransitionProgress and
        // willMoveToDrawerState when the drawer is expanded.
        table->setAlpha(0.0);
    }
    if (const auto filter = collectionView()) {
        filter->setDataSource(std::weak_ptr<ZLVCollectionViewDataSource>(self));
        filter->setDelegate(std::weak_ptr<ZLVCollectionViewDelegate>(self));
        filter->setBackgroundColor(ZLVColor::clear());
        // The items must be loaded before "All", item 0, can be selected.
        filter->reloadData();
        filter->selectItemAtIndexPath(ZLVIndexPath{0, 0}, false, ZLVCollectionView::ScrollPosition::top);
        filter->setAlpha(0.0);
        // Items size themselves to their text.
        auto layout = filter->collectionViewLayout();
        layout.estimatedItemSize = layout.itemSize;
        filter->setCollectionViewLayout(layout);
    }
    if (const auto bar = searchBar()) {
        bar->setAccessibilityIdentifier(kSearchBarIdentifier);
        // The screen owns the bar and the bar keeps these actions, so a strong pointer in them
        // would be a cycle that keeps the screen alive for good.
        const std::weak_ptr<ZLVSearchViewController> weak = self;
        bar->textField()->setReturnKeyType(ZLVTextField::ReturnKeyType::search);
        bar->textField()->setDelegate(std::weak_ptr<ZLVTextFieldDelegate>(self));
        bar->textField()->addTarget(
            this,
            [weak](ZLVControl& sender) {
                if (const auto screen = weak.lock()) {
                    screen->textFieldReturnTapped(sender);
                }
            },
            ZLVControl::Events::editingDidEndOnExit);
        bar->cancelButton()->addTarget(
            this,
            [weak](ZLVControl& sender) {
                if (const auto screen = weak.lock()) {
                    screen->cancelButtonTapped(sender);
                }
            },
            ZLVControl::Events::touchUpInside);
    }
    if (const auto label = noResultsLabel()) {
        label->setAccessibilityIdentifier(kNoResultsLabelIdentifier);
        label->setText(ZLVStrings::stringForKey("No results found"));
        label->setNumberOfLines(2);
        label->setFont(ZLVScreenStyle::font("Quicksand-Medium", 16.0));
        label->setTextColor(ZLVScreenStyle::color("747B8B"));
        // An unset _poiGroups means no answer yet, an empty one means that nothing was found. The
        // label is for the second case alone.
        label->setHidden(!(_poiGroups && _poiGroups->empty()));
    }
    updateUi();
    updateBuildingFilterContainer();
    if (const auto zelvor = Zelvor::shared()) {
        if (const auto manager = zelvor->poiManager(); manager && self) {
            // The forwarder is kept in a member because the destructor must hand the very same
            // object to removeListener.
            _poiContentListener = std::make_shared<PoiContentForwarder>(self);
            manager->addListener(_poiContentListener);
        }
    }
}

// The filter needs two buildings to offer a choice: with one, "All" and that building would be the
// only items. Alpha and height change together, so a hidden filter also gives up its space to the
// table.
void ZLVSearchViewController::updateBuildingFilterContainer() {
    const auto container = collectionViewContainerView();
    const auto height = collectionViewContainerHeightConstraint();
    const bool shown = site() && site()->buildings().size() >= 2;
    if (container) {
        container->setAlpha(shown ? 1.0 : 0.0);
    }
    if (height) {
        height->setConstant(shown ? kFilterShownHeight : kFilterHiddenHeight);
    }
}

// Marks "All" as chosen without scrolling in an animation. It leaves the search's building alone;
// resetSearch clears that itself.
void ZLVSearchViewController::selectAllFilterItem() {
    if (const auto filter = collectionView()) {
        filter->selectItemAtIndexPath(ZLVIndexPath{0, 0}, false, ZLVCollectionView::ScrollPosition::top);
    }
}

// The base class takes the new site in every case; the filter is rebuilt when the identifier
// differs, or when a site appears or goes. A new object for the same site therefore keeps the
// user's place in the filter.
void ZLVSearchViewController::setSite(std::shared_ptr<ZLVSite> site) {
    const auto previous = this->site();
    ZLVBaseSearchViewController::setSite(site);
    // Before the view is loaded there is no filter to bring up to date: viewDidLoad will fill it
    // from the site stored above.
    if (!isViewLoaded()) {
        return;
    }
    // `!previous != !site` is true when exactly one of the two is null. The second half then
    // compares identifiers with both present, so neither pointer is followed when null.
    const bool changed = (!previous != !site) ||
                         (previous && site && previous->internalIdentifier() != site->internalIdentifier());
    if (!changed) {
        return;
    }
    ++_buildingFilterReselections;
    updateBuildingFilterContainer();
    if (const auto filter = collectionView()) {
        // Reload comes before selection, since the old site's items would otherwise still be in
        // place, and the layout pass at the end applies the new filter height at once.
        filter->reloadData();
    }
    selectAllFilterItem();
    view()->layoutIfNeeded();
}

// --- Search input

bool ZLVSearchViewController::textFieldShouldChangeCharactersInRangeReplacementString(
    ZLVTextField& textField, ZLVRange range, const std::string& replacement) {
    // The flag is up while this method writes the field below. Should that write call back into
    // this method, the nested call is refused here and starts no second search.
    if (_swipeKeyboardControlEnabled) {
        _swipeKeyboardControlEnabled = false;
        return false;
    }
    // An empty field goes through the same steps (not left to the platform), so that a leading blank
    // is refused and the first character or a paste is normalised and searched too.
    const std::string current = textField.text();
    // A start beyond the text is refused, as std::string::replace would throw for it. A start
    // equal to the size is fine: that is typing at the end.
    if (range.location > current.size()) {
        return false;
    }
    std::string text = current;
    // The length is cut to what follows the start: replacing 5 from position 2 of "abc" replaces
    // 1.
    text.replace(range.location, std::min(range.length, current.size() - range.location), replacement);
    const std::string normalized = normalizedSearchText(text);
    if (current.empty() && normalized.empty()) {
        return false;
    }
    // The edit changed nothing that counts, so the field stays and no search is planned. With
    // "cafe " in the field a second blank gives "cafe  ", which normalises to "cafe " again.
    if (normalized == current) {
        return false;
    }
    _swipeKeyboardControlEnabled = true;
    textField.setText(normalized);
    _swipeKeyboardControlEnabled = false;
    // A spinner that already turns is left running, so that fast typing does not restart it. It
    // stops in updateUi.
    if (const auto bar = searchBar(); bar && !bar->spinnerView()) {
        bar->startSpinner();
    }
    // Each edit drops the search planned by the one before, so a burst of typing leads to one
    // search, kSearchDelaySeconds after its last change.
    if (_cancellableSearchJob) {
        _cancellableSearchJob->cancel();
    }
    const auto loop = ZLVMainLoop::installed();
    if (loop) {
        _cancellableSearchJob = loop->postAfter(
            kSearchDelaySeconds, [weak = std::weak_ptr<ZLVSearchViewController>(sharedSearchSelf())] {
                if (const auto screen = weak.lock()) {
                    screen->performSearch();
                }
            });
    }
    // The normalised text is already in the field; true would let the platform apply the raw edit
    // on top of it.
    return false;
}

// Reads the field when it runs, not when it was planned, so a search planned before the field was
// cleared asks for the empty text and not for the old one. Without a field the search has no text.
void ZLVSearchViewController::performSearch() {
    const auto field = searchTextField();
    setSearchText(field ? std::optional<std::string>(field->text()) : std::nullopt);
}

bool ZLVSearchViewController::textFieldShouldReturn(ZLVTextField& textField) {
    (void)textField;
    return true;
}

// Bound to editingDidEndOnExit: the return key puts the keyboard away, and the search is left to
// the delay already running.
void ZLVSearchViewController::textFieldReturnTapped(ZLVControl& sender) {
    sender.resignFirstResponder();
}

void ZLVSearchViewController::textFieldDidBeginEditing(ZLVTextField& textField) {
    textField.setAccessibilityLabel(kDidBeginEditingLabel);
    // Starting to type opens the drawer, as the results are invisible while it is collapsed.
    if (const auto drawer = parentDrawer()) {
        drawer->moveToState(ZLVDrawerState::expanded, true);
    }
}

void ZLVSearchViewController::textFieldDidEndEditing(ZLVTextField& textField) {
    textField.setAccessibilityLabel(kDidEndEditingLabel);
}

// Goes straight to the default results without the typing delay. The field is emptied here first,
// so that code reading it during setSearchText sees the new state.
bool ZLVSearchViewController::textFieldShouldClear(ZLVTextField& textField) {
    textField.setText("");
    setSearchText(std::nullopt);
    return true;
}

// Asks the drawer to collapse and leaves the text and the chosen building as they are; resetSearch
// is the method that clears them.
void ZLVSearchViewController::cancelButtonTapped(ZLVControl& sender) {
    (void)sender;
    if (const auto drawer = parentDrawer()) {
        drawer->moveToState(ZLVDrawerState::collapsed, true);
    }
}

void ZLVSearchViewController::scrollViewWillBeginDragging(ZLVScrollView& scrollView) {
    (void)scrollView;
    // Dragging the results puts the keyboard away. The check avoids ending an edit that is not in
    // progress.
    if (const auto field = searchTextField(); field && field->isFirstResponder()) {
        field->resignFirstResponder();
    }
}

// Null when the screen has no parent or its parent is no drawer; callers then skip the move.
ZLVDrawerViewController* ZLVSearchViewController::parentDrawer() const {
    return dynamic_cast<ZLVDrawerViewController*>(parentViewController());
}

// --- Results

void ZLVSearchViewController::updateUi() {
    // None is kept apart from an empty list: none leads to the spinner, or to nothing when there
    // is no text, and an empty list to the "No results found" label.
    const auto result = searchResults();
    _poiGroups = result ? std::optional(result->getPoiGroupList()) : std::nullopt;
    // The old index could point at another group, or at none, in the new list. It is cleared
    // before reloadData, because the row counts asked for there depend on it.
    _expandedSection.reset();
    const auto table = tableView();
    if (table) {
        table->reloadData();
        // Scrolling to a row that does not exist must be avoided, and the first group may be empty
        // even when the result has points of interest, so the row count of section 0 is checked
        // too.
        if (result && !result->getPoiList().empty() && table->numberOfSections() > 0 &&
            table->numberOfRowsInSection(0) > 0) {
            table->scrollToRowAtIndexPath(ZLVIndexPath{0, 0}, ZLVTableView::ScrollPosition::top, false);
        }
    }
    if (const auto bar = searchBar()) {
        const auto text = searchText();
        // With a text and no result the search is still awaited, so the spinner goes on. Without a
        // text there is nothing the user is waiting for.
        if (!_poiGroups && text && !text->empty()) {
            bar->startSpinner();
        } else {
            bar->stopSpinner();
        }
    }
    if (const auto label = noResultsLabel()) {
        label->setHidden(!(_poiGroups && _poiGroups->empty()));
    }
}

// Returns the screen to its first state: no building, no text, "All" selected. The field is
// emptied before setSearchText, so field and search text agree when the base class acts on it.
void ZLVSearchViewController::resetSearch() {
    setBuilding(nullptr);
    if (const auto field = searchTextField()) {
        field->setText("");
    }
    setSearchText(std::nullopt);
    selectAllFilterItem();
}

// Each group is one section, so a section number is an index into _poiGroups throughout this
// class.
size_t ZLVSearchViewController::numberOfSectionsInTableView(ZLVTableView& tableView) {
    (void)tableView;
    return _poiGroups ? _poiGroups->size() : 0;
}

size_t ZLVSearchViewController::tableViewNumberOfRowsInSection(ZLVTableView& tableView, size_t section) {
    (void)tableView;
    if (!_poiGroups || section >= _poiGroups->size()) {
        return 0;
    }
    const size_t count = (*_poiGroups)[section]->poiList().size();
    if (count == 0) {
        return 0;
    }
    // A collapsed group shows its first point of interest alone. A group of five has 1 row with "4
    // more" in its footer, and 5 rows once expanded. An unset _expandedSection equals no section.
    return _expandedSection == section ? count : 1;
}

// The checked way from an index path to a point of interest: a section or row outside the current
// groups gives null, so a request left over from an older list does no harm.
std::shared_ptr<ZLVPoi> ZLVSearchViewController::poiAt(ZLVIndexPath indexPath) const {
    if (!_poiGroups || indexPath.section >= _poiGroups->size()) {
        return nullptr;
    }
    const auto& pois = (*_poiGroups)[indexPath.section]->poiList();
    return indexPath.row < pois.size() ? pois[indexPath.row] : nullptr;
}

std::shared_ptr<ZLVTableViewCell>
ZLVSearchViewController::tableViewCellForRowAtIndexPath(ZLVTableView& tableView, ZLVIndexPath indexPath) {
    const size_t count = _poiGroups && indexPath.section < _poiGroups->size()
                             ? (*_poiGroups)[indexPath.section]->poiList().size()
                             : 0;
    // The choice goes by the group's size, not by its visible rows: a collapsed group of five uses
    // the top cell for its one row, because a footer follows. A group of one has no footer and
    // takes the single cell.
    const char* identifier = count < 2            ? kSingleResultCell
                             : indexPath.row == 0 ? kTopResultCell
                                                  : kMiddleResultCell;
    const auto dequeued = tableView.dequeueReusableCellWithIdentifierForIndexPath(identifier, indexPath);
    const auto cell = std::dynamic_pointer_cast<ZLVSearchResultTableViewCell>(dequeued);
    const auto poi = poiAt(indexPath);
    // The table needs a cell for each row it asks about, so a plain empty one stands in if the
    // cell has another class or the row is no longer there.
    if (!cell || !poi) {
        return std::make_shared<ZLVTableViewCell>(ZLVTableViewCell::Style::defaultStyle, identifier);
    }
    fillResultCell(*cell, *poi);
    return cell;
}

std::optional<double> ZLVSearchViewController::distanceToPoi(const ZLVPoi& poi) const {
    return ZLVPoiWalkingTime::fromRunningLibrary().metersTo(poi);
}

// Cells are reused, so each part is written or hidden on both paths. Without a distance the
// walking-time text is emptied and the badge hidden, otherwise those of the previous row would
// show.
void ZLVSearchViewController::fillResultCell(ZLVSearchResultTableViewCell& cell, const ZLVPoi& poi) const {
    if (const auto title = cell.titleLabel()) {
        title->setText(poi.title());
    }
    const auto distance = distanceToPoi(poi);
    if (const auto subtitle = cell.subtitleLabel1()) {
        if (distance) {
            subtitle->setHidden(false);
            subtitle->setText(ZLVPoiWalkingTime::awayText(*distance));
        } else {
            subtitle->setText("");
        }
    }
    if (const auto badge = cell.nearestBackgroundView()) {
        badge->setHidden(!distance);
    }
    if (const auto subtitle = cell.subtitleLabel2()) {
        subtitle->setText(locationText(poi));
    }
}

std::shared_ptr<ZLVView> ZLVSearchViewController::tableViewViewForFooterInSection(ZLVTableView& tableView,
                                                                                  size_t section) {
    (void)tableView;
    if (!_poiGroups || section >= _poiGroups->size()) {
        return nullptr;
    }
    // The footer gets the number of hidden rows, count - 1. Groups of one or none have nothing to
    // unfold and get no footer.
    const size_t count = (*_poiGroups)[section]->poiList().size();
    if (count <= 1) {
        return nullptr;
    }
    auto footer = std::make_shared<ZLVSearchTableFooterView>(
        static_cast<int64_t>(section), static_cast<int64_t>(count - 1),
        _expandedSection == section ? ZLVSearchViewControllerFooterViewState::showLess
                                    : ZLVSearchViewControllerFooterViewState::showMore);
    footer->setDelegate(std::weak_ptr<ZLVSearchViewControllerFooterViewDelegate>(sharedSearchSelf()));
    return footer;
}

std::optional<double> ZLVSearchViewController::tableViewHeightForFooterInSection(ZLVTableView& tableView,
                                                                                 size_t section) {
    (void)tableView;
    // Uses the same conditions as the footer itself, and the two must stay in step: a height
    // without a footer leaves a gap, and a footer without a height has no room.
    if (!_poiGroups || section >= _poiGroups->size() || (*_poiGroups)[section]->poiList().size() <= 1) {
        return 0.0;
    }
    return kFooterHeight;
}

void ZLVSearchViewController::tableViewDidSelectRowAtIndexPath(ZLVTableView& tableView,
                                                               ZLVIndexPath indexPath) {
    (void)tableView;
    // A row that no longer matches a point of interest is ignored, so listeners do not receive a
    // null one.
    if (auto poi = poiAt(indexPath)) {
        notifyListeners(ZLVSearchResultRowViewEvent::rowSelected, std::move(poi));
    }
}

void ZLVSearchViewController::didTapFooterInSection(int64_t section) {
    const auto table = tableView();
    // Negative sections are turned away before the cast below, which would make a huge index of
    // them.
    if (!table || section < 0) {
        return;
    }
    const auto tapped = static_cast<size_t>(section);
    // The closure captures locals by reference, so it has to run before this method returns.
    // _expandedSection changes inside it, together with the reloads, because the table reads the
    // new row counts through it.
    table->performBatchUpdates(
        [&] {
            if (!_expandedSection) {
                _expandedSection = tapped;
                table->reloadSections({tapped}, ZLVTableView::RowAnimation::fade);
            } else if (*_expandedSection == tapped) {
                _expandedSection.reset();
                table->reloadSections({tapped}, ZLVTableView::RowAnimation::fade);
            } else {
                // The old section is saved before it is overwritten, as both need a reload. With
                // section 1 open, a tap on 3 reloads {1, 3}: 1 shrinks to a single row and 3
                // unfolds, which keeps at most one group open.
                const size_t previous = *_expandedSection;
                _expandedSection = tapped;
                table->reloadSections({previous, tapped}, ZLVTableView::RowAnimation::fade);
            }
        },
        {});
}

// --- Building filter

size_t ZLVSearchViewController::collectionViewNumberOfItemsInSection(ZLVCollectionView& collectionView,
                                                                     size_t section) {
    (void)collectionView;
    (void)section;
    // One item more than there are buildings, for "All" in front. Item n therefore stands for
    // buildings[n - 1], in the cell and selection methods below as well.
    return site() ? site()->buildings().size() + 1 : 1;
}

std::shared_ptr<ZLVCollectionViewCell>
ZLVSearchViewController::collectionViewCellForItemAtIndexPath(ZLVCollectionView& collectionView,
                                                              ZLVIndexPath indexPath) {
    const auto dequeued =
        collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kSearchFilterCell, indexPath);
    const auto cell = std::dynamic_pointer_cast<ZLVSearchFilterCollectionViewCell>(dequeued);
    if (!cell) {
        return std::make_shared<ZLVCollectionViewCell>(ZLVRect::zero(), kSearchFilterCell);
    }
    std::string text;
    if (indexPath.item() == 0) {
        text = ZLVStrings::stringForKey("All");
    } else if (site()) {
        const auto buildings = site()->buildings();
        // Guards against an item from a longer, earlier list of buildings; its cell gets an empty
        // text.
        if (indexPath.item() - 1 < buildings.size()) {
            text = buildings[indexPath.item() - 1]->title();
        }
    }
    if (const auto label = cell->textLabel()) {
        label->setText(text);
    }
    return cell;
}

void ZLVSearchViewController::collectionViewDidSelectItemAtIndexPath(ZLVCollectionView& collectionView,
                                                                     ZLVIndexPath indexPath) {
    collectionView.scrollToItemAtIndexPath(indexPath, ZLVCollectionView::ScrollPosition::centeredHorizontally,
                                           true);
    // Stays null for "All", and also for an item that has no building now, so both search the
    // whole site.
    std::shared_ptr<ZLVBuilding> building;
    if (indexPath.item() > 0 && site()) {
        const auto buildings = site()->buildings();
        if (indexPath.item() - 1 < buildings.size()) {
            building = buildings[indexPath.item() - 1];
        }
    }
    setBuilding(std::move(building));
}

// --- Content changes

void ZLVSearchViewController::onPoiManagerChangedPoisForSite(const std::shared_ptr<ZLVSite>& site) {
    (void)site;
    // A strong pointer is taken so that the screen lives until the posted search has run. Posting,
    // in place of searching here, has the field read on the main loop whichever thread reports the
    // change.
    const auto self = sharedSearchSelf();
    if (!self) {
        return;
    }
    if (const auto loop = ZLVMainLoop::installed()) {
        loop->post([self] { self->performSearch(); });
    }
}

// --- Drawer child

std::optional<double> ZLVSearchViewController::drawerContentHeight(ZLVDrawerViewController& drawer,
                                                                   ZLVDrawerState state) {
    (void)drawer;
    // While collapsed the drawer is as high as the bottom edge of the search bar, so the bar alone
    // stays in view. For other states, or without a bar, the screen gives no height of its own.
    const auto bar = searchBar();
    if (state != ZLVDrawerState::collapsed || !bar) {
        return std::nullopt;
    }
    return bar->frame().maxY();
}

std::set<int64_t> ZLVSearchViewController::visibleComponentTypes(ZLVDrawerViewController& drawer,
                                                                 ZLVDrawerState state) {
    (void)drawer;
    // An expanded drawer leaves no component types visible; in any other state the five types
    // stay.
    if (state == ZLVDrawerState::expanded) {
        return {};
    }
    return {0, 1, 2, 3, 4};
}

void ZLVSearchViewController::willMoveToDrawerState(ZLVDrawerViewController& drawer, ZLVDrawerState state) {
    (void)drawer;
    const bool expanded = state == ZLVDrawerState::expanded;
    if (const auto bar = searchBar()) {
        // The closure holds the bar itself, not the screen, so it remains valid if the animation
        // runs after this method has returned.
        ZLVView::animateWithDuration(kCancelButtonSeconds, [bar, expanded] {
            if (expanded) {
                bar->showCancelButton();
            } else {
                bar->hideCancelButton();
            }
        });
    }
    // The results are brought up to date on opening, before the table is made visible below.
    if (expanded) {
        updateSearchResults();
    }
    // These are the end values of the fade that drawerTransitionProgress steps through, so table
    // and filter end up right even for a move that reports no progress.
    const double alpha = expanded ? 1.0 : 0.0;
    if (const auto table = tableView()) {
        table->setAlpha(alpha);
    }
    if (const auto filter = collectionView()) {
        filter->setAlpha(alpha);
    }
}

ZLVColor ZLVSearchViewController::drawerBackgroundColor(ZLVDrawerViewController& drawer) {
    (void)drawer;
    return ZLVScreenStyle::color("f8f8f9");
}

// Progress is used directly as alpha: 0 hides the table and the filter, 0.5 shows them half
// through, 1 shows them fully. Both follow the same value, so they appear as one.
void ZLVSearchViewController::drawerTransitionProgress(ZLVDrawerViewController& drawer, double progress) {
    (void)drawer;
    if (const auto table = tableView()) {
        table->setAlpha(progress);
    }
    if (const auto filter = collectionView()) {
        filter->setAlpha(progress);
    }
}
