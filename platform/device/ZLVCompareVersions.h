#pragma once

#include <algorithm>
#include <string_view>

// Compares two version texts as the platform's numeric search does: runs of digits by their value,
// everything else byte by byte; a text that is a prefix of the other comes first ("12.4" < "13" <=
// "13.0" < "13.10"). Negative, zero or positive. The one comparison of system and library versions.
inline bool versionIsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline int ZLVCompareVersions(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (versionIsDigit(a[i]) && versionIsDigit(b[j])) {
            const size_t startA = i;
            const size_t startB = j;
            while (i < a.size() && versionIsDigit(a[i])) {
                ++i;
            }
            while (j < b.size() && versionIsDigit(b[j])) {
                ++j;
            }
            // Without leading zeros, the longer run is the larger number.
            std::string_view runA = a.substr(startA, i - startA);
            std::string_view runB = b.substr(startB, j - startB);
            runA.remove_prefix(std::min(runA.find_first_not_of('0'), runA.size()));
            runB.remove_prefix(std::min(runB.find_first_not_of('0'), runB.size()));
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            if (const int order = runA.compare(runB); order != 0) {
                return order;
            }
            continue;
        }
        if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}
