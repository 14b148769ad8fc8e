/*
 * Finds the records that could match the words of a query without testing the whole list. The
 * constructor gives each record a place, its index in the list once nulls are gone, and builds
 * sorted or grouped tables from the stored and translated texts. candidates runs each word through
 * these tables, collects the hits as marks numbered by title rank, and turns the marks back into
 * places. The tables point into the records' texts instead of copying them, so those texts must
 * stay put as long as the index is used. The tables are not updated later: isCurrent tells whether
 * they still fit the records.
 */
#include "engine/poi/__ZLVPoiSearchIndex.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <utility>

#include "engine/model/__ZLVFeature.h"
#include "engine/poi/__ZLVTitleContains.h"
#include "engine/poi/__ZLVTranslator.h"

namespace {

// Only A to Z change; bytes from 0x80 up pass through, so multi-byte UTF-8 characters stay intact
// and the result does not depend on the locale.
char searchIndexLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Byte order with ASCII letter case ignored: the order of the title table, whose predicate
// (words-start-with) ignores it.
int searchIndexCompareFolded(std::string_view first, std::string_view second) {
    const size_t common = std::min(first.size(), second.size());
    for (size_t i = 0; i < common; ++i) {
        // Compared as unsigned bytes, so that those from 0x80 up sort after ASCII even where char
        // is signed.
        const auto a = static_cast<unsigned char>(searchIndexLower(first[i]));
        const auto b = static_cast<unsigned char>(searchIndexLower(second[i]));
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    // With equal common parts the shorter text comes first: "Car" against "car park" gives -1. A
    // prefix therefore sorts directly before the texts that extend it, which the range search in
    // markWordStarts needs.
    return first.size() < second.size() ? -1 : (first.size() > second.size() ? 1 : 0);
}

// An empty prefix fits every text; candidates skips empty words before they get here.
bool searchIndexStartsWith(std::string_view text, std::string_view prefix, bool caseSensitive) {
    if (text.size() < prefix.size()) {
        return false;
    }
    if (caseSensitive) {
        return text.substr(0, prefix.size()) == prefix;
    }
    return searchIndexCompareFolded(text.substr(0, prefix.size()), prefix) == 0;
}

// One bit per ASCII letter and digit (letter case ignored, as the fuzzy predicate does), the rest
// shared: a title's mask holds the bit of each of its bytes.
uint64_t searchIndexByteBit(char c) {
    // Bits 0 to 25 are the letters, 26 to 35 the digits, 36 to 43 the other ASCII bytes and 44 to
    // 63 the bytes from 0x80 up.
    const auto byte = static_cast<unsigned char>(searchIndexLower(c));
    if (byte >= 'a' && byte <= 'z') {
        return uint64_t{1} << (byte - 'a');
    }
    if (byte >= '0' && byte <= '9') {
        return uint64_t{1} << (26 + byte - '0');
    }
    if (byte < 0x80) {
        // Bytes that share a bit can only let a title through needlessly, never hide one: '-' (45)
        // and '%' (37) both give bit 41.
        return uint64_t{1} << (36 + byte % 8);
    }
    return uint64_t{1} << (44 + byte % 20);
}

// Order and repetition are lost: "abba" and "ab" have the same mask.
uint64_t searchIndexMask(std::string_view text) {
    uint64_t mask = 0;
    for (const char c : text) {
        mask |= searchIndexByteBit(c);
    }
    return mask;
}

// Packs three bytes into the low 24 bits, first byte highest: "abc" gives 0x616263. The caller
// must ensure that at + 2 is inside the text, as nothing is checked here.
uint32_t searchIndexTrigram(std::string_view text, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(text[at])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[at + 2]));
}

// Groups places by distinct text, texts in first-seen order.
class SearchIndexGrouping {
public:
    void add(const std::string& text, uint32_t place) {
        // The new text's number is the current group count, so _texts and _members must grow
        // together. The map key is a view of the caller's string, which must not move while texts
        // are being added.
        const auto [entry, added] = _byText.try_emplace(text, _members.size());
        if (added) {
            _texts.push_back(&text);
            _members.emplace_back();
        }
        // Looking at the last member is enough because the constructor adds places in ascending
        // order.
        std::vector<uint32_t>& members = _members[entry->second];
        // A place whose two language choices read the same text is listed once.
        if (members.empty() || members.back() != place) {
            members.push_back(place);
        }
    }
    // Flattens the groups into one array of places: the members of text i lie from start[i] up to,
    // not including, start[i + 1]. Groups {0, 2} and {1} give places 0, 2, 1 and start 0, 2, 3.
    // The texts are moved out, so a grouping can be finished only once.
    template <typename Target> void finish(Target& target) {
        target.texts = std::move(_texts);
        target.start.reserve(_members.size() + 1);
        for (const auto& members : _members) {
            target.start.push_back(static_cast<uint32_t>(target.places.size()));
            target.places.insert(target.places.end(), members.begin(), members.end());
        }
        // The closing entry gives the last text an end, so readers can use start[i + 1] without a
        // special case.
        target.start.push_back(static_cast<uint32_t>(target.places.size()));
    }

private:
    std::unordered_map<std::string_view, size_t> _byText;
    std::vector<const std::string*> _texts;
    std::vector<std::vector<uint32_t>> _members;
};

// Counts capacity, not size, so reserved but unused room is included.
template <typename Vector> size_t searchIndexBytes(const Vector& vector) {
    return vector.capacity() * sizeof(typename Vector::value_type);
}

} // namespace

__ZLVPoiSearchIndex::__ZLVPoiSearchIndex(PoiList pois) : _pois(std::move(pois)) {
    // Must come first: places are indices into _pois and the arrays parallel to it, and the loops
    // below dereference each record unchecked.
    std::erase(_pois, nullptr);
    // Read before the texts: a change while they are read leaves the index stale, never wrong.
    _changeCount = __ZLVTranslator::getChangeCount();
    _revision = __ZLVFeature::getLatestRevision();
    _checkedRevision.store(_revision);

    const size_t count = _pois.size();
    _stored.reserve(count);
    _translated.reserve(count);
    _revisions.reserve(count);
    for (const auto& poi : _pois) {
        // The revision is taken before the texts, so a record that changes in between keeps an old
        // revision here and shows up as changed in isCurrent.
        _revisions.push_back(poi->getRevision());
        _stored.push_back(poi->getSearchTexts(false));
        _translated.push_back(poi->getSearchTexts(true));
    }

    // The scan's order: translated title, then the order of the list.
    _byTitleRank.resize(count);
    for (uint32_t place = 0; place < count; ++place) {
        _byTitleRank[place] = place;
    }
    std::stable_sort(_byTitleRank.begin(), _byTitleRank.end(), [this](uint32_t first, uint32_t second) {
        return _translated[first]->title < _translated[second]->title;
    });
    _titleRank.resize(count);
    // Inverts the table: _byTitleRank goes from rank to place, _titleRank from place to rank.
    // Titles "C", "A", "B" give _byTitleRank 1, 2, 0 and _titleRank 2, 0, 1.
    for (uint32_t rank = 0; rank < count; ++rank) {
        _titleRank[_byTitleRank[rank]] = rank;
    }

    SearchIndexGrouping titles;
    SearchIndexGrouping types;
    for (uint32_t place = 0; place < count; ++place) {
        const __ZLVPoi::SearchTexts& translated = *_translated[place];
        const __ZLVPoi::SearchTexts& stored = *_stored[place];
        // The stored texts only where they differ from the translated ones.
        addWordStarts(_titleStarts, translated.normalizedTitle, place);
        titles.add(translated.normalizedTitle, place);
        addWordStarts(_descriptionStarts, translated.normalizedDescription, place);
        types.add(translated.normalizedType, place);
        addTrigrams(translated.keywords, place);
        if (stored.normalizedTitle != translated.normalizedTitle) {
            addWordStarts(_titleStarts, stored.normalizedTitle, place);
            titles.add(stored.normalizedTitle, place);
        }
        if (stored.normalizedDescription != translated.normalizedDescription) {
            addWordStarts(_descriptionStarts, stored.normalizedDescription, place);
        }
        if (stored.normalizedType != translated.normalizedType) {
            types.add(stored.normalizedType, place);
        }
        if (stored.keywords != translated.keywords) {
            addTrigrams(stored.keywords, place);
        }
    }
    titles.finish(_titles);
    types.finish(_types);
    // One mask per distinct title, at the same index as its text, so this has to follow
    // titles.finish.
    _titleMasks.reserve(_titles.texts.size());
    for (const std::string* title : _titles.texts) {
        _titleMasks.push_back(searchIndexMask(*title));
    }
    // Each table's order must agree with the comparison markWordStarts uses for it: case ignored
    // for titles, plain bytes for descriptions. Otherwise its binary search would miss entries.
    std::sort(_titleStarts.begin(), _titleStarts.end(), [](const WordStart& first, const WordStart& second) {
        return searchIndexCompareFolded(first.text(), second.text()) < 0;
    });
    std::sort(_descriptionStarts.begin(), _descriptionStarts.end(),
              [](const WordStart& first, const WordStart& second) { return first.text() < second.text(); });
    std::sort(_trigrams.begin(), _trigrams.end());
    // A trigram repeated within one record is kept once: "banana" yields "ana" twice for the same
    // place.
    _trigrams.erase(std::unique(_trigrams.begin(), _trigrams.end()), _trigrams.end());
    _titleStarts.shrink_to_fit();
    _descriptionStarts.shrink_to_fit();
    _trigrams.shrink_to_fit();
}

void __ZLVPoiSearchIndex::addTrigrams(const std::vector<std::string>& keywords, uint32_t place) {
    for (const std::string& keyword : keywords) {
        // Written as at + 3 <= size because size - 3 would wrap around for short keywords; those
        // under three bytes add no entry.
        for (size_t at = 0; at + 3 <= keyword.size(); ++at) {
            // The trigram sits above bit 32 and the place below it, so sorting plain numbers
            // groups the entries by trigram, then by place.
            _trigrams.push_back(uint64_t{searchIndexTrigram(keyword, at)} << 32 | place);
        }
    }
}

void __ZLVPoiSearchIndex::addWordStarts(std::vector<WordStart>& table, std::string_view text,
                                        uint32_t place) {
    // A word starts at the first byte and after every blank (even another blank), as the predicates
    // read them.
    for (size_t at = 0; at < text.size(); ++at) {
        if (at == 0 || text[at - 1] == ' ') {
            // The entry runs to the end of the whole text, not of the word: "coffee bar" gives
            // "coffee bar" and "bar", so a search word that itself holds a blank can still match.
            table.push_back(WordStart{text.data() + at, static_cast<uint32_t>(text.size() - at), place});
        }
    }
}

// Compares counters first and walks the records only when the latest revision has moved since the
// last successful check.
bool __ZLVPoiSearchIndex::isCurrent() const {
    if (__ZLVTranslator::getChangeCount() != _changeCount) {
        return false;
    }
    const uint64_t latest = __ZLVFeature::getLatestRevision();
    if (latest == _checkedRevision.load()) {
        return true;
    }
    // Some record changed somewhere: this index is stale only if it was one of its own.
    for (size_t place = 0; place < _pois.size(); ++place) {
        if (_pois[place]->getRevision() != _revisions[place]) {
            return false;
        }
    }
    // Stores the value read before the loop, so a record changed during the walk causes another
    // walk at the next call.
    _checkedRevision.store(latest);
    return true;
}

// In a sorted table the entries that start with the word form one run, beginning at the lower
// bound. For "ca" among "bar", "cafe", "car park", "dry" the loop marks the middle two and stops
// at "dry".
void __ZLVPoiSearchIndex::markWordStarts(const std::vector<WordStart>& table, std::string_view word,
                                         bool caseSensitive, Marks& mark) const {
    auto entry = caseSensitive
                     ? std::lower_bound(table.begin(), table.end(), word,
                                        [](const WordStart& start, std::string_view value) {
                                            return start.text() < value;
                                        })
                     : std::lower_bound(table.begin(), table.end(), word,
                                        [](const WordStart& start, std::string_view value) {
                                            return searchIndexCompareFolded(start.text(), value) < 0;
                                        });
    for (; entry != table.end() && searchIndexStartsWith(entry->text(), word, caseSensitive); ++entry) {
        mark(entry->place);
    }
}

void __ZLVPoiSearchIndex::markFuzzyTitles(const std::string& word, Marks& mark) const {
    const uint64_t mask = searchIndexMask(word);
    std::vector<uint32_t> fitting;
    for (size_t title = 0; title < _titleMasks.size(); ++title) {
        // Cheap filter before the costly score: a title lacking one of the word's bits is dropped.
        // For "wc", "Cafe" goes because it has no w.
        if ((_titleMasks[title] & mask) != mask) {
            continue;
        }
        // A title whose places are all found already (most often by the word starts, which run first)
        // adds nothing: its score, the dearest of the lookups, is not needed.
        bool found = true;
        for (uint32_t at = _titles.start[title]; found && at < _titles.start[title + 1]; ++at) {
            found = mark.has(_titles.places[at]);
        }
        if (!found) {
            // Collected first and scored in a second pass, so that the loop below knows which
            // titles come next and can fetch them early.
            fitting.push_back(static_cast<uint32_t>(title));
        }
    }
    for (size_t at = 0; at < fitting.size(); ++at) {
        // The titles live in the records' kept texts, apart: each is read a few titles ahead in two
        // steps (the text, then its bytes).
        if (at + 8 < fitting.size()) {
            __builtin_prefetch(_titles.texts[fitting[at + 8]]);
        }
        if (at + 4 < fitting.size()) {
            // data() reads the string object itself, which the prefetch four rounds earlier asked
            // for. Prefetches are only hints and do not affect the result.
            __builtin_prefetch(_titles.texts[fitting[at + 4]]->data());
        }
        const uint32_t title = fitting[at];
        // The fuzzy predicate's own rule, once per distinct title.
        int score = 0;
        // A score of exactly 100 is refused too.
        if (!__ZLVTitleContains::fuzzyScore(word, *_titles.texts[title], score) || score <= 100) {
            continue;
        }
        for (uint32_t at = _titles.start[title]; at < _titles.start[title + 1]; ++at) {
            mark(_titles.places[at]);
        }
    }
}

// Gives a superset: a keyword can hold the rarest trigram without holding the word. A word under
// three bytes has no trigram and marks nothing.
void __ZLVPoiSearchIndex::markKeywords(std::string_view word, Marks& mark) const {
    // Every trigram of the word is in a keyword that holds it: the rarest one's places suffice.
    auto best = std::make_pair(_trigrams.end(), _trigrams.end());
    for (size_t at = 0; at + 3 <= word.size(); ++at) {
        const uint64_t gram = uint64_t{searchIndexTrigram(word, at)} << 32;
        const auto first = std::lower_bound(_trigrams.begin(), _trigrams.end(), gram);
        // Adding one above bit 32 gives the smallest entry of the next trigram, so the range
        // covers all places of this one.
        const auto last = std::lower_bound(first, _trigrams.end(), gram + (uint64_t{1} << 32));
        // The first trigram is taken unconditionally, since the initial empty range would
        // otherwise win as the shortest.
        if (at == 0 || last - first < best.second - best.first) {
            best = {first, last};
        }
    }
    for (auto entry = best.first; entry != best.second; ++entry) {
        // The cast drops the trigram and keeps the place in the low 32 bits.
        mark(static_cast<uint32_t>(*entry));
    }
}

// Finds the word anywhere inside a type, case included, testing each distinct type once however
// many records share it.
void __ZLVPoiSearchIndex::markTypes(std::string_view word, Marks& mark) const {
    for (size_t type = 0; type < _types.texts.size(); ++type) {
        if (_types.texts[type]->find(word) == std::string::npos) {
            continue;
        }
        for (uint32_t at = _types.start[type]; at < _types.start[type + 1]; ++at) {
            mark(_types.places[at]);
        }
    }
}

// Returns the union over the words: one word finding a place is enough, so a caller that wants all
// words matched has to test that itself. Without a usable word the list is empty.
std::vector<uint32_t> __ZLVPoiSearchIndex::candidates(const std::vector<std::string>& words) const {
    Marks marks(_titleRank);
    for (size_t at = 0; at < words.size(); ++at) {
        const std::string& word = words[at];
        // Every predicate refuses the empty word; the title ones take any other, the rest 3 bytes on. A
        // word asked again finds nothing new.
        if (word.empty() || std::find(words.begin(), words.begin() + at, word) != words.begin() + at) {
            continue;
        }
        markWordStarts(_titleStarts, word, false, marks);
        markFuzzyTitles(word, marks);
        if (word.size() >= 3) {
            markWordStarts(_descriptionStarts, word, true, marks);
            markKeywords(word, marks);
            markTypes(word, marks);
        }
    }
    std::vector<uint32_t> places;
    const std::vector<uint64_t>& bits = marks.bits();
    for (size_t block = 0; block < bits.size(); ++block) {
        // Takes the set bits from lowest to highest, as rest & (rest - 1) clears the lowest one.
        // Bit 3 of block 1 is rank 67. Ranks come out ascending, so the places are in title order
        // without a sort.
        for (uint64_t rest = bits[block]; rest != 0; rest &= rest - 1) {
            places.push_back(_byTitleRank[block * 64 + static_cast<size_t>(std::countr_zero(rest))]);
        }
    }
    return places;
}

// Covers the object and its own arrays; the records and the texts that the pointers lead to are
// not counted.
size_t __ZLVPoiSearchIndex::getMemoryBytes() const {
    return sizeof(*this) + searchIndexBytes(_pois) + searchIndexBytes(_stored) +
           searchIndexBytes(_translated) + searchIndexBytes(_revisions) + searchIndexBytes(_titleRank) +
           searchIndexBytes(_byTitleRank) + searchIndexBytes(_titleStarts) +
           searchIndexBytes(_descriptionStarts) + searchIndexBytes(_titles.texts) +
           searchIndexBytes(_titles.start) + searchIndexBytes(_titles.places) +
           searchIndexBytes(_titleMasks) + searchIndexBytes(_trigrams) + searchIndexBytes(_types.texts) +
           searchIndexBytes(_types.start) + searchIndexBytes(_types.places);
}
