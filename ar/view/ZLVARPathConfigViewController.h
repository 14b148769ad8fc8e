#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ar/view/ARColorScheme.h"
#include "ar/view/ZLVARConfigMode.h"
#include "ar/view/ZLVARPathObjectShapeType.h"
#include "ar/view/ZLVARViewDebugPathMode.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVTableViewDataSource.h"
#include "platform/ui/controls/ZLVTableViewDelegate.h"

class ZLVARPathConfiguration;
class ZLVTableView;
class ZLVTextField;

// A developer screen over the AR screen, the root of a navigation controller: a grouped table in
// which the debug drawing mode ("Debug Mode": None, Path, All) and the current configuration
// ("Configurations") of the shared path configuration manager are picked, each with a check mark on
// the one in use. Every choice takes effect at once (the manager announces real changes); the done
// button closes the screen. The editor works on the shared manager only (the AR screen keeps its
// own) and writes nothing back to the file.
//
// The data source also carries three sections the table does not show (it reports two): "Shapes",
// "Values" and "Colors" of the current configuration. A value row stores its text on every change and
// on the return key: the leading number of the text (0 without one) as a real for the sizes, as a whole
// number for the counts and for the four intervals, which therefore take whole seconds ("2.7" stores
// 2). The "Redraw path interval" row edits drawPathTimeInterval, which nothing reads: the redraw timer
// follows the configuration's redrawTimeInterval.
//
// Lists are fixed at construction. Main thread only. Made with make_shared.
class ZLVARPathConfigViewController : public ZLVViewController,
                                      public ZLVTableViewDataSource,
                                      public ZLVTableViewDelegate {
public:
    static constexpr const char* kValueCellIdentifier = "ARValueConfigCell";
    static constexpr const char* kSelectionCellIdentifier = "ARSelectionConfigCell";
    static constexpr size_t kShownSections = 2;
    static constexpr size_t kValueRows = 18;
    static constexpr std::array<const char*, 5> kSectionTitles = {"Debug Mode", "Configurations", "Shapes",
                                                                  "Values", "Colors"};

    ZLVARPathConfigViewController();
    ~ZLVARPathConfigViewController() override;

    ZLVARConfigMode mode() const { return _mode; }
    const std::shared_ptr<ZLVTableView>& tableView() const { return _tableView; }
    const std::vector<ZLVARViewDebugPathMode>& debugModes() const { return _debugModes; }
    const std::vector<std::shared_ptr<ZLVARPathConfiguration>>& configurations() const {
        return _configurations;
    }
    const std::vector<ARColorScheme>& colorSchemes() const { return _colorSchemes; }
    const std::vector<ZLVARPathObjectShapeType>& shapes() const { return _shapes; }

    void viewDidLoad() override;
    // The done button's action: dismisses the screen, animated.
    void doneButtonTapped();

    // A section's title; empty above the fifth.
    static std::string titleForHeaderInSection(size_t section);
    size_t numberOfSectionsInTableView(ZLVTableView& tableView) override;
    size_t tableViewNumberOfRowsInSection(ZLVTableView& tableView, size_t section) override;
    std::shared_ptr<ZLVTableViewCell> tableViewCellForRowAtIndexPath(ZLVTableView& tableView,
                                                                     ZLVIndexPath indexPath) override;
    // The title as the section's header (the stand-in table has no header titles of its own).
    std::shared_ptr<ZLVView> tableViewViewForHeaderInSection(ZLVTableView& tableView,
                                                             size_t section) override;
    void tableViewDidSelectRowAtIndexPath(ZLVTableView& tableView, ZLVIndexPath indexPath) override;

    // A value row's text field changed, or its return key: the value is stored (the field's tag is the
    // row); the return key also ends the editing.
    void editingChanged(ZLVTextField& sender);
    void keyboardDone(ZLVTextField& sender);

private:
    void setUpTable();
    void applyValue(const ZLVTextField& field);
    std::shared_ptr<ZLVTableViewCell> selectionCell(ZLVTableView& tableView, ZLVIndexPath indexPath,
                                                    const std::string& text, bool checked);
    std::shared_ptr<ZLVTableViewCell> valueCell(ZLVTableView& tableView, ZLVIndexPath indexPath);
    // Reloads one of the sections the table carries; one it does not show is left alone.
    void reloadSection(ZLVTableView& tableView, size_t section);

    ZLVARConfigMode _mode = ZLVARConfigMode::bigSpheres;
    const std::shared_ptr<ZLVTableView> _tableView;
    const std::vector<ZLVARViewDebugPathMode> _debugModes;
    const std::vector<std::shared_ptr<ZLVARPathConfiguration>> _configurations;
    const std::vector<ARColorScheme> _colorSchemes;
    const std::vector<ZLVARPathObjectShapeType> _shapes;
};
