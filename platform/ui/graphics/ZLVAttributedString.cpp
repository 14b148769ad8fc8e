/*
 * Holds a text and the attribute runs that cover it, and edits the attributes over byte ranges.
 * Both range setters go through changeAttributes(), which splits the runs at the range's ends and
 * rewrites the part inside. That and appending finish with mergeRuns(), which brings the list back
 * to its shortest form, so that equality between strings does not depend on how they were edited.
 */
#include "platform/ui/graphics/ZLVAttributedString.h"

#include <algorithm>
#include <utility>

ZLVAttributedString::Attributes ZLVAttributedString::Attributes::mergedWith(const Attributes& other) const {
    Attributes merged = *this;
    if (other.font) {
        merged.font = other.font;
    }
    if (other.foregroundColor) {
        merged.foregroundColor = other.foregroundColor;
    }
    if (other.paragraphStyle) {
        merged.paragraphStyle = other.paragraphStyle;
    }
    if (other.kern) {
        merged.kern = other.kern;
    }
    return merged;
}

ZLVAttributedString::ZLVAttributedString(std::string text, Attributes attributes) : _text(std::move(text)) {
    // An empty text gets no run, so the attributes given with it are dropped.
    if (!_text.empty()) {
        _runs.push_back({{0, _text.size()}, std::move(attributes)});
    }
}

ZLVAttributedString::Attributes ZLVAttributedString::attributesAtIndex(size_t index) const {
    // A run's end is exclusive: at the border of {0, 3} and {3, 4}, index 3 belongs to the second
    // run.
    for (const Run& run : _runs) {
        if (index >= run.range.location && index < run.range.end()) {
            return run.attributes;
        }
    }
    return {};
}

void ZLVAttributedString::appendAttributedString(const ZLVAttributedString& other) {
    // Taken before the text grows, since it is the distance by which the appended runs move.
    const size_t offset = _text.size();
    _text += other._text;
    for (Run run : other._runs) {
        run.range.location += offset;
        _runs.push_back(std::move(run));
    }
    mergeRuns();
}

void ZLVAttributedString::addAttributes(const Attributes& attributes, ZLVRange range) {
    changeAttributes(range, [&](const Attributes& current) { return current.mergedWith(attributes); });
}

void ZLVAttributedString::setAttributes(const Attributes& attributes, ZLVRange range) {
    changeAttributes(range, [&](const Attributes&) { return attributes; });
}

template <typename Change> void ZLVAttributedString::changeAttributes(ZLVRange range, Change change) {
    const size_t begin = std::min(range.location, _text.size());
    const size_t end = std::min(range.end(), _text.size());
    if (begin >= end) {
        return;
    }
    std::vector<Run> rewritten;
    // A run is cut into at most three pieces. Changing {3, 4} in a run {0, 10} gives {0, 3} as it
    // was, {3, 4} changed and {7, 3} as it was.
    for (const Run& run : _runs) {
        const size_t runBegin = run.range.location;
        const size_t runEnd = run.range.end();
        const size_t overlapBegin = std::max(runBegin, begin);
        const size_t overlapEnd = std::min(runEnd, end);
        if (overlapBegin >= overlapEnd) {
            rewritten.push_back(run);
            continue;
        }
        if (runBegin < overlapBegin) {
            rewritten.push_back({{runBegin, overlapBegin - runBegin}, run.attributes});
        }
        rewritten.push_back({{overlapBegin, overlapEnd - overlapBegin}, change(run.attributes)});
        if (overlapEnd < runEnd) {
            rewritten.push_back({{overlapEnd, runEnd - overlapEnd}, run.attributes});
        }
    }
    _runs = std::move(rewritten);
    mergeRuns();
}

// Relies on the runs being in order and without gaps: adding the lengths of equal neighbours is
// then enough, and the first one's location stays right.
void ZLVAttributedString::mergeRuns() {
    std::vector<Run> merged;
    for (Run& run : _runs) {
        if (run.range.length == 0) {
            continue;
        }
        if (!merged.empty() && merged.back().attributes == run.attributes) {
            merged.back().range.length += run.range.length;
        } else {
            merged.push_back(std::move(run));
        }
    }
    _runs = std::move(merged);
}
