/*
 * Shows the AR path settings in a table and writes each change straight into the shared
 * configuration manager or its current configuration; there is no save step, and Done only closes
 * the screen. Choices are rows with a checkmark, numbers are rows with a text field. The cells
 * read the manager anew whenever they are built, so a tap changes the model first and then reloads
 * what shows it. An edited field carries its row number as tag, which leads applyValue() through
 * the row table to the setting it stores.
 */
#include "ar/view/ZLVARPathConfigViewController.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

#include "ar/view/ZLVARConfigTableViewCell.h"
#include "ar/view/ZLVARObjectConfiguration.h"
#include "ar/view/ZLVARObjectShapeConfiguration.h"
#include "ar/view/ZLVARPathBackgroundConfiguration.h"
#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARPathDirectionalConfiguration.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "platform/ui/controllers/ZLVBarButtonItem.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTableViewCell.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"

namespace {

using Settings = ZLVARPathConfiguration::Settings;

// The values are the table's section numbers, starting at 0, and also index kSectionTitles, so a
// new section must take the same place in both.
enum Section : size_t {
    debugModeSection,
    configurationsSection,
    shapesSection,
    valuesSection,
    colorsSection
};

constexpr double kHeaderHeight = 30.0; // points

// How a value row reads its text: a real, a whole number, or a whole number of seconds held as a real.
enum class ValueKind { real, integer, wholeSeconds };

// The kind decides which member pointer is used: integer rows need the integer one, real and
// wholeSeconds rows need the real one. The other stays null and must not be followed, so a row
// whose kind and pointer disagree would break both valueCell() and applyValue().
struct ValueRow {
    const char* title;
    ValueKind kind;
    double Settings::*real = nullptr;
    int32_t Settings::*integer = nullptr;
};

// Row by row, the field of the current configuration each value row shows and stores.
const std::array<ValueRow, ZLVARPathConfigViewController::kValueRows> kValueRowTable = {{
    {"Path height", ValueKind::real, &Settings::standardHeight},
    {"Draw distance", ValueKind::real, &Settings::drawDistance},
    {"Sub sections spacing", ValueKind::real, &Settings::subSectionsSpacing},
    {"Horizontal delta", ValueKind::real, &Settings::sectionItemObjectsHorizontalDelta},
    {"Vertical delta", ValueKind::real, &Settings::sectionItemObjectsVerticalDelta},
    {"rotation delta", ValueKind::real, &Settings::sectionItemObjectsRotationDelta},
    {"Min distance", ValueKind::integer, nullptr, &Settings::sectionItemObjectsMinDistance},
    {"Redraw path interval", ValueKind::wholeSeconds, &Settings::drawPathTimeInterval},
    {"Draw next object interval", ValueKind::wholeSeconds, &Settings::drawObjectTimeInterval},
    {"Object fade interval", ValueKind::wholeSeconds, &Settings::objectFadeTimeInterval},
    {"Object visible interval", ValueKind::wholeSeconds, &Settings::objectVisibleTimeInterval},
    {"Number object repeat color", ValueKind::integer, nullptr, &Settings::numberOfObjectsWithSameColor},
    {"Max number object / subsection", ValueKind::integer, nullptr,
     &Settings::maxNumberOfObjectsPerSubSection},
    {"Min number object / subsection", ValueKind::integer, nullptr,
     &Settings::minNumberOfObjectsPerSubSection},
    {"Subsection width (cm)", ValueKind::integer, nullptr, &Settings::subSectionWidth},
    {"Subsection width increment (cm)", ValueKind::integer, nullptr, &Settings::subSectionWidthIncrement},
    {"Max object witdh (cm)", ValueKind::integer, nullptr, &Settings::maxObjectWidth},
    {"Min object width (cm)", ValueKind::integer, nullptr, &Settings::minObjectWidth},
}};

// Where the leading number of `text` starts and ends, after blanks and a sign: digits with at most one
// point, then an exponent for a real. Empty when the text does not begin with a number.
std::string leadingNumber(const std::string& text, bool real) {
    // The scan stops at the first character that does not fit and ignores the rest. Read as a
    // real, " +1.5e3m" gives "1.5e3"; read as a whole number it gives "1".
    size_t index = 0;
    while (index < text.size() && std::isspace(static_cast<unsigned char>(text[index])) != 0) {
        ++index;
    }
    const size_t start = index;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        ++index;
    }
    const auto digits = [&] {
        size_t count = 0;
        while (index < text.size() && std::isdigit(static_cast<unsigned char>(text[index])) != 0) {
            ++index;
            ++count;
        }
        return count;
    };
    size_t count = digits();
    if (real && index < text.size() && text[index] == '.') {
        ++index;
        // Digits on both sides of the point count together, so ".5" and "5." are numbers while a
        // lone "." or "-" is not.
        count += digits();
    }
    if (count == 0) {
        return {};
    }
    if (real && index < text.size() && (text[index] == 'e' || text[index] == 'E')) {
        // An exponent needs digits of its own. For "2em" the scan goes back to the end of the
        // mantissa and the result is "2".
        const size_t mantissaEnd = index;
        ++index;
        if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
            ++index;
        }
        if (digits() == 0) {
            index = mantissaEnd;
        }
    }
    std::string number = text.substr(start, index - start);
    // std::from_chars, which floatValue() uses, accepts a minus sign but no plus sign.
    if (!number.empty() && number.front() == '+') {
        number.erase(0, 1);
    }
    return number;
}

// The text's leading number as a single-precision real, as the platform's string reads it (0 without
// one, and for one out of range).
float floatValue(const std::string& text) {
    const std::string number = leadingNumber(text, true);
    float value = 0.0F;
    // Does not depend on the locale, so the decimal separator is a point everywhere. An empty
    // number comes back as an error and gives 0, and so does one too large for a float.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0F;
}

// The text's leading whole number, clamped to 32 bits as the platform's string reads it (0 without one).
int32_t intValue(const std::string& text) {
    const std::string number = leadingNumber(text, false);
    if (number.empty()) {
        return 0;
    }
    // strtoll stops at its own limits when the digits exceed 64 bits, so the two checks below
    // still clamp correctly: "3000000000" becomes 2147483647.
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// A real always with a fraction ("2.0"), a whole number without.
std::string realText(double value) {
    std::array<char, 64> buffer{};
    // Writes the shortest text that reads back as the same value, which fits easily in 64
    // characters.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text = error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
    // 2 is written as "2" and becomes "2.0", while "0.5" and "1e+30" stay as they are. The "n"
    // catches "inf" and "nan", which must not get a fraction.
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

ZLVARPathConfigurationManager& manager() {
    return ZLVARPathConfigurationManager::shared();
}

// Null when there is no object or when it is not a shape object. Otherwise the result is the
// configuration's own shape and no copy, so setting its type changes the configuration.
std::shared_ptr<ZLVARObjectShapeConfiguration>
shapeOf(const std::shared_ptr<ZLVARObjectConfiguration>& object) {
    return object ? object->shape() : nullptr;
}

} // namespace

// The order of these lists is the order of the rows on screen, since a row number is used directly
// as an index into them. The table gets its data source later, in setUpTable(), because
// shared_from_this() does not work before a shared pointer owns the screen.
ZLVARPathConfigViewController::ZLVARPathConfigViewController()
    : _tableView(std::make_shared<ZLVTableView>(ZLVRect::zero(), ZLVTableView::Style::grouped)),
      _debugModes{ZLVARViewDebugPathMode::none, ZLVARViewDebugPathMode::path, ZLVARViewDebugPathMode::all},
      _configurations(manager().configurations()), _colorSchemes{ARColorScheme::green,  ARColorScheme::blue,
                                                                 ARColorScheme::orange, ARColorScheme::yellow,
                                                                 ARColorScheme::purple, ARColorScheme::red,
                                                                 ARColorScheme::pink,   ARColorScheme::mix,
                                                                 ARColorScheme::white},
      _shapes{ZLVARPathObjectShapeType::cylinder, ZLVARPathObjectShapeType::square,
              ZLVARPathObjectShapeType::sphere, ZLVARPathObjectShapeType::circle} {}

ZLVARPathConfigViewController::~ZLVARPathConfigViewController() = default;

void ZLVARPathConfigViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    setUpTable();
}

void ZLVARPathConfigViewController::setUpTable() {
    view()->setBackgroundColor(ZLVColor::white());
    view()->addSubview(_tableView);
    // Turned off so that the constraints below alone decide the table's frame.
    _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    const auto self = std::dynamic_pointer_cast<ZLVARPathConfigViewController>(shared_from_this());
    _tableView->setDataSource(self);
    _tableView->setDelegate(self);
    // The key must match the name in brackets in the two formats, which pin the table to all four
    // edges of the view.
    const std::map<std::string, ZLVView*> views{{"tableView", _tableView.get()}};
    for (const char* format : {"V:|-0-[tableView]-0-|", "H:|-0-[tableView]-0-|"}) {
        ZLVLayoutConstraint::activateConstraints(
            ZLVLayoutConstraint::constraintsWithVisualFormat(format, 0, {}, views));
    }
    // The button belongs to this screen's own navigation item, so a strong capture would let the
    // screen keep itself alive.
    navigationItem().setRightBarButtonItem(std::make_shared<ZLVBarButtonItem>(
        "Done", ZLVBarButtonItem::Style::done, [weakSelf = std::weak_ptr(self)](ZLVBarButtonItem&) {
            if (const auto screen = weakSelf.lock()) {
                screen->doneButtonTapped();
            }
        }));
    // Both identifiers must be registered before the table asks for its first cell. The value
    // identifier has to produce ZLVARConfigTableViewCell, as valueCell() fills only that type.
    _tableView->registerClassForCellReuseIdentifier<ZLVARConfigTableViewCell>(kValueCellIdentifier);
    _tableView->registerClassForCellReuseIdentifier<ZLVTableViewCell>(kSelectionCellIdentifier);
}

void ZLVARPathConfigViewController::doneButtonTapped() {
    dismissViewControllerAnimated(true);
}

std::string ZLVARPathConfigViewController::titleForHeaderInSection(size_t section) {
    // An index past the titles gives an empty header text.
    return section < kSectionTitles.size() ? kSectionTitles[section] : "";
}

size_t ZLVARPathConfigViewController::numberOfSectionsInTableView(ZLVTableView& tableView) {
    (void)tableView;
    return kShownSections;
}

size_t ZLVARPathConfigViewController::tableViewNumberOfRowsInSection(ZLVTableView& tableView,
                                                                     size_t section) {
    (void)tableView;
    // These counts come from the same lists and table that tableViewCellForRowAtIndexPath() reads,
    // so rows and cells stay in step.
    switch (section) {
    case debugModeSection:
        return _debugModes.size();
    case configurationsSection:
        return _configurations.size();
    case shapesSection:
        return _shapes.size();
    case valuesSection:
        return kValueRows;
    case colorsSection:
        return _colorSchemes.size();
    default:
        return 0;
    }
}

std::shared_ptr<ZLVTableViewCell>
ZLVARPathConfigViewController::tableViewCellForRowAtIndexPath(ZLVTableView& tableView,
                                                              ZLVIndexPath indexPath) {
    // Fetched on each call and not kept in the screen, so a reload is enough to show a
    // configuration chosen a moment ago. A row beyond its list leaves the switch and gets a plain
    // selection cell.
    const auto& current = manager().currentConfiguration();
    const size_t row = indexPath.row;
    switch (indexPath.section) {
    case debugModeSection:
        if (row < _debugModes.size()) {
            return selectionCell(tableView, indexPath, rawValueOf(_debugModes[row]),
                                 _debugModes[row] == manager().debugPathMode());
        }
        break;
    case configurationsSection:
        if (row < _configurations.size()) {
            // Compares pointers, so of two configurations with the same name only the one in use
            // is ticked.
            return selectionCell(tableView, indexPath, _configurations[row]->name(),
                                 _configurations[row] == current);
        }
        break;
    case shapesSection:
        if (row < _shapes.size()) {
            auto shown = ZLVARPathObjectShapeType::circle;
            if (current && !current->layers().empty() && current->layers().front()->background()) {
                if (const auto shape = shapeOf(current->layers().front()->background()->object())) {
                    shown = shape->type();
                }
            }
            return selectionCell(tableView, indexPath, rawValueOf(_shapes[row]), _shapes[row] == shown);
        }
        break;
    case valuesSection:
        return valueCell(tableView, indexPath);
    case colorsSection:
        if (row < _colorSchemes.size()) {
            // Without a current configuration no colour scheme is ticked.
            return selectionCell(tableView, indexPath, rawValueOf(_colorSchemes[row]),
                                 current && _colorSchemes[row] == current->colorScheme());
        }
        break;
    default:
        break;
    }
    return tableView.dequeueReusableCellWithIdentifierForIndexPath(kSelectionCellIdentifier, indexPath);
}

std::shared_ptr<ZLVTableViewCell> ZLVARPathConfigViewController::selectionCell(ZLVTableView& tableView,
                                                                               ZLVIndexPath indexPath,
                                                                               const std::string& text,
                                                                               bool checked) {
    auto cell = tableView.dequeueReusableCellWithIdentifierForIndexPath(kSelectionCellIdentifier, indexPath);
    if (cell) {
        cell->textLabel().setText(text);
        // Set in both cases, because a reused cell may still carry the checkmark of the row it
        // showed before.
        cell->setAccessoryType(checked ? ZLVTableViewCell::AccessoryType::checkmark
                                       : ZLVTableViewCell::AccessoryType::none);
    }
    return cell;
}

std::shared_ptr<ZLVTableViewCell> ZLVARPathConfigViewController::valueCell(ZLVTableView& tableView,
                                                                           ZLVIndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifierForIndexPath(kValueCellIdentifier, indexPath);
    // Should the table hand out a cell of another type, it is returned as it is, without text or
    // actions.
    const auto valueCell = std::dynamic_pointer_cast<ZLVARConfigTableViewCell>(cell);
    if (!valueCell) {
        return cell;
    }
    auto& field = *valueCell->textField();
    if (indexPath.row >= kValueRows) {
        valueCell->label()->setText("");
        field.setText("");
        return cell;
    }
    const auto& row = kValueRowTable[indexPath.row];
    valueCell->label()->setText(row.title);
    if (const auto& current = manager().currentConfiguration()) {
        const auto& settings = current->settings();
        // Seconds are held as a real and so appear with a fraction: 5 seconds shows as "5.0",
        // which intValue() reads back as 5.
        field.setText(row.kind == ValueKind::integer ? std::to_string(settings.*row.integer)
                                                     : realText(settings.*row.real));
    }
    // applyValue() has only the field to go by, and this tag tells it which row was edited. It
    // must be renewed on every reuse, or typing would change the setting of the row the cell
    // showed earlier.
    field.setTag(static_cast<int64_t>(indexPath.row));
    const auto weakSelf =
        std::weak_ptr(std::dynamic_pointer_cast<ZLVARPathConfigViewController>(shared_from_this()));
    // A reused cell keeps the actions of its last row: one pair per field.
    field.removeTarget(this, ZLVControl::Events::editingDidEndOnExit | ZLVControl::Events::editingChanged);
    using Action = void (ZLVARPathConfigViewController::*)(ZLVTextField&);
    // Two events lead to two methods: each change of the text stores the value, and the keyboard's
    // return key also closes the keyboard.
    for (const auto& [events, action] :
         {std::pair<uint64_t, Action>{ZLVControl::Events::editingDidEndOnExit,
                                      &ZLVARPathConfigViewController::keyboardDone},
          std::pair<uint64_t, Action>{ZLVControl::Events::editingChanged,
                                      &ZLVARPathConfigViewController::editingChanged}}) {
        // The target is the same pointer that removeTarget() was given above, so the next reuse
        // finds and clears this pair. The call itself goes through the weak pointer and does
        // nothing once the screen is gone.
        field.addTarget(
            this,
            // An initialised capture: clang 14 cannot capture a structured binding.
            [weakSelf, action = action](ZLVControl& sender) {
                if (const auto screen = weakSelf.lock()) {
                    ((*screen).*action)(static_cast<ZLVTextField&>(sender));
                }
            },
            events);
    }
    return cell;
}

std::shared_ptr<ZLVView>
ZLVARPathConfigViewController::tableViewViewForHeaderInSection(ZLVTableView& tableView, size_t section) {
    (void)tableView;
    auto header = std::make_shared<ZLVLabel>(ZLVRect{0.0, 0.0, 0.0, kHeaderHeight});
    // The same method also serves callers that ask for the title alone, so both agree on the text.
    header->setText(titleForHeaderInSection(section));
    return header;
}

void ZLVARPathConfigViewController::tableViewDidSelectRowAtIndexPath(ZLVTableView& tableView,
                                                                     ZLVIndexPath indexPath) {
    const size_t row = indexPath.row;
    const auto& current = manager().currentConfiguration();
    switch (indexPath.section) {
    case debugModeSection:
        if (row < _debugModes.size()) {
            // The model is changed before the reload, because the reload reads the checkmarks back
            // from the manager.
            manager().setDebugPathMode(_debugModes[row]);
            tableView.reloadData();
        }
        return;
    case configurationsSection:
        if (row < _configurations.size()) {
            manager().setCurrentConfiguration(_configurations[row]);
            // The whole table is reloaded, since the shapes, values and colours shown belong to
            // the configuration just chosen.
            tableView.reloadData();
        }
        return;
    case shapesSection:
        if (row < _shapes.size() && current && !current->layers().empty()) {
            if (const auto& directional = current->layers().front()->directional()) {
                if (const auto shape = shapeOf(directional->object())) {
                    shape->setType(_shapes[row]);
                }
            }
            reloadSection(tableView, shapesSection);
        }
        return;
    case colorsSection:
        if (row < _colorSchemes.size() && current) {
            current->setColorScheme(_colorSchemes[row]);
            // Only this section shows the colour scheme, so the other rows, including the number
            // fields, are not rebuilt.
            reloadSection(tableView, colorsSection);
        }
        return;
    default:
        return;
    }
}

void ZLVARPathConfigViewController::reloadSection(ZLVTableView& tableView, size_t section) {
    // The table may show fewer sections than the enumeration names; a section it does not have
    // must not be reloaded.
    if (section < tableView.numberOfSections()) {
        tableView.reloadSections({section}, ZLVTableView::RowAnimation::none);
    }
}

void ZLVARPathConfigViewController::editingChanged(ZLVTextField& sender) {
    // Runs on every keystroke, so half-typed text is stored too: typing "12" stores 1 and then 12,
    // and an emptied field stores 0.
    applyValue(sender);
}

void ZLVARPathConfigViewController::keyboardDone(ZLVTextField& sender) {
    // Stored once more before the field gives up the keyboard, so the setting matches the text at
    // that point.
    applyValue(sender);
    sender.resignFirstResponder();
}

// Writes into the settings of whichever configuration is current now, in place. Nothing is
// reloaded, so the text under the user's cursor is not reformatted while typing.
void ZLVARPathConfigViewController::applyValue(const ZLVTextField& field) {
    const int64_t tag = field.tag();
    const auto& current = manager().currentConfiguration();
    // The tag is checked before it is used as an index, as a field without a valid row has nothing
    // to store.
    if (tag < 0 || tag >= static_cast<int64_t>(kValueRows) || !current) {
        return;
    }
    const auto& row = kValueRowTable[static_cast<size_t>(tag)];
    auto& settings = current->settings();
    switch (row.kind) {
    case ValueKind::real:
        // Parsed in single precision and then widened, so a stored real carries no more than a
        // float's digits.
        settings.*row.real = static_cast<double>(floatValue(field.text()));
        return;
    case ValueKind::integer:
        // Anything after the leading digits is dropped: "12.9" stores 12, and text without a
        // number stores 0.
        settings.*row.integer = intValue(field.text());
        return;
    case ValueKind::wholeSeconds:
        // The field is a real but takes whole seconds only, so "2.9" stores 2.0.
        settings.*row.real = static_cast<double>(intValue(field.text()));
        return;
    }
}
