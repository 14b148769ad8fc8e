#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ar/view/ZLVARDebugLogViewType.h"
#include "platform/ui/controls/ZLVCollectionViewDataSource.h"
#include "platform/ui/views/ZLVView.h"

class ZLVCollectionView;
class ZLVLabel;

// A scrolling text log of the AR debug overlay: its lines newest first, one item each of its collection
// view (cells "log-cell", ZLVARDebugLogCollectionViewCell). There is no limit on the number of lines.
// Main thread only.
class ZLVARDebugLogView : public ZLVView, public ZLVCollectionViewDataSource {
public:
    static constexpr const char* kCellIdentifier = "log-cell";

    static std::shared_ptr<ZLVARDebugLogView> make(ZLVARDebugLogViewType type);

    ZLVARDebugLogViewType type() const { return _type; }
    const std::vector<std::string>& logs() const { return _logs; }
    const std::shared_ptr<ZLVLabel>& label() const { return _label; }
    const std::shared_ptr<ZLVCollectionView>& collectionView() const { return _collectionView; }

    // The line on top of the log.
    void addLog(std::string line);

    size_t collectionViewNumberOfItemsInSection(ZLVCollectionView& collectionView, size_t section) override;
    std::shared_ptr<ZLVCollectionViewCell>
    collectionViewCellForItemAtIndexPath(ZLVCollectionView& collectionView, ZLVIndexPath indexPath) override;

    // Use make; public for std::make_shared.
    explicit ZLVARDebugLogView(ZLVARDebugLogViewType type);

private:
    const ZLVARDebugLogViewType _type;
    std::vector<std::string> _logs;
    const std::shared_ptr<ZLVLabel> _label;
    const std::shared_ptr<ZLVCollectionView> _collectionView;
};
