/*
 * Answers both questions about a priority from one table, so a new priority needs its row at the
 * index equal to its value.
 */
#include "engine/backend/__ZLVHttpPriority.h"

#include <array>

namespace {

struct HttpPriorityTraits {
    const char* text;
    int32_t defaultRetries;
};

// Indexed by the priority's value.
constexpr std::array<HttpPriorityTraits, 4> kHttpPriorityTraits{{
    {"Low", 4},
    {"Normal", 8},
    {"High", 128},
    {"Highest", 256},
}};

// The unsigned cast lets one comparison reject both ends: 4 is past the table and -1 becomes
// 4294967295. Null tells the callers to use their fallback.
const HttpPriorityTraits* httpPriorityTraitsOf(__ZLVHttpPriority priority) {
    const auto index = static_cast<uint32_t>(priority);
    return index < kHttpPriorityTraits.size() ? &kHttpPriorityTraits[index] : nullptr;
}

} // namespace

std::string __ZLVHttpPriorityToString(__ZLVHttpPriority priority) {
    const HttpPriorityTraits* traits = httpPriorityTraitsOf(priority);
    return traits ? traits->text : "N/A";
}

int32_t __ZLVHttpPriorityDefaultRetries(__ZLVHttpPriority priority) {
    const HttpPriorityTraits* traits = httpPriorityTraitsOf(priority);
    return traits ? traits->defaultRetries : 0;
}
