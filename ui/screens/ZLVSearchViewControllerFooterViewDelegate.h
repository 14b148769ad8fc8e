#pragma once

#include <cstdint>

// Told when the user taps a group's footer, with the table section of the group. Main thread.
class ZLVSearchViewControllerFooterViewDelegate {
public:
    virtual ~ZLVSearchViewControllerFooterViewDelegate() = default;
    virtual void didTapFooterInSection(int64_t section) = 0;
};
