// The tests of this program check the layout of every screen they settle.
#include "support/UIToolkitFixture.h"

namespace {
[[maybe_unused]] const bool screenLayoutChecked = UIToolkitFixture::checkLayoutWhenSettled();
} // namespace
