#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/views/ZLVLayoutCheck.h"

// The layout check on the tree from `root` as it is laid out now: each breach fails the test, `when`
// saying at which moment it was looked at.
inline void expectLaidOutWell(const ZLVView& root, const std::string& when = "") {
    for (const auto& breach : ZLVLayoutCheck::breaches(root)) {
        ADD_FAILURE() << (when.empty() ? "" : when + ": ") << breach;
    }
}
