#pragma once

#include <cstdint>

// A group of the search results under its footer: collapsed (the footer offers the rest: showMore) or
// expanded (it offers to hide them again: showLess).
enum class ZLVSearchViewControllerFooterViewState : int64_t { showMore = 0, showLess = 1 };
