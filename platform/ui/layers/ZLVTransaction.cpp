/*
 * Keeps a process-wide stack of transaction settings and a running count of commits, both in
 * function-local statics. Setters and getters work on the top entry; with an empty stack the
 * setters do nothing and the getters answer with defaults.
 */
#include "platform/ui/layers/ZLVTransaction.h"

#include <vector>

namespace {

struct TransactionSettings {
    bool disableActions = false;
    // Must stay equal to the fallback in animationDuration(), which answers when the stack is
    // empty.
    double animationDuration = 0.25;
};

std::vector<TransactionSettings>& transactionStack() {
    static std::vector<TransactionSettings> stack;
    return stack;
}

size_t& transactionCommits() {
    static size_t commits = 0;
    return commits;
}

} // namespace

void ZLVTransaction::begin() {
    // A nested transaction starts from the defaults, not from its parent: inside an outer duration
    // of 0.5 it reads 0.25 until set, and after its commit 0.5 shows again.
    transactionStack().emplace_back();
}

void ZLVTransaction::commit() {
    // Popping an empty vector is undefined, and an unmatched commit must not be counted.
    if (!transactionStack().empty()) {
        transactionStack().pop_back();
        ++transactionCommits();
    }
}

void ZLVTransaction::setDisableActions(bool disable) {
    if (!transactionStack().empty()) {
        transactionStack().back().disableActions = disable;
    }
}

bool ZLVTransaction::disableActions() {
    return !transactionStack().empty() && transactionStack().back().disableActions;
}

void ZLVTransaction::setAnimationDuration(double seconds) {
    if (!transactionStack().empty()) {
        transactionStack().back().animationDuration = seconds;
    }
}

double ZLVTransaction::animationDuration() {
    return transactionStack().empty() ? 0.25 : transactionStack().back().animationDuration;
}

size_t ZLVTransaction::depth() {
    return transactionStack().size();
}

size_t ZLVTransaction::commits() {
    return transactionCommits();
}
