/*
 * Reads a point of interest through its engine record, so each text is fetched at the time of the
 * call. Title and feature description combine into description(), on which both equality and hash
 * rest, so a change of its wording or content changes which objects count as equal. Extra data
 * passes a UTF-8 check before it goes out.
 */
#include "api/model/ZLVPoi.h"

#include <algorithm>
#include <functional>

#include "api/model/ZLVModelText.h"
#include "engine/poi/__ZLVPoi.h"

namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool poiIsUtf8(const std::string& text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Only the second byte has special limits: after 0xE0 it starts at 0xA0, since lower
            // values encode characters below U+0800; after 0xED it ends at 0x9F, since ED A0 80
            // would be the surrogate U+D800.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 90 80 80 is U+10000, the first character that needs four bytes, and F4 8F BF BF
            // is U+10FFFF, the last one allowed.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The length test must come first, as it guards the read of bytes[i + 1]: a lone 0xE2 at
        // the end leaves 1 byte where 3 are needed and is refused.
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high) {
            return false;
        }
        for (size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

ZLVPoi::ZLVPoi(const std::shared_ptr<__ZLVPoi>& poi) : ZLVFeature(poi), _poi(poi) {}

std::shared_ptr<ZLVPoi> ZLVPoi::initWithPoi(const std::shared_ptr<__ZLVPoi>& poi) {
    if (!poi) {
        return nullptr;
    }
    return std::shared_ptr<ZLVPoi>(new ZLVPoi(poi));
}

std::string ZLVPoi::title() const {
    return _poi->getTitle(true);
}

std::string ZLVPoi::longDescription() const {
    return _poi->getDescription(true);
}

std::optional<std::vector<std::string>> ZLVPoi::keywords() const {
    return getKeywordsOrNil(_poi->getKeywords(true));
}

std::optional<ZLVPoi::TextMap> ZLVPoi::extraData() const {
    return getExtraDataOrNil(_poi->getExtraData(true));
}

std::string ZLVPoi::iconUrl() const {
    return _poi->getIconUrl();
}

std::string ZLVPoi::imageUrl() const {
    return _poi->getImageUrl();
}

bool ZLVPoi::containsKeyword(const std::string& keyword) const {
    // Searches a different list from the one keywords() returns: a keyword shown as "Café" is
    // found here as "cafe".
    const std::vector<std::string> keywords = _poi->getKeywordsTranslated(true);
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

std::optional<std::vector<std::string>> ZLVPoi::getKeywordsOrNil(const std::vector<std::string>& keywords) {
    if (keywords.empty()) {
        return std::nullopt;
    }
    return keywords;
}

std::optional<ZLVPoi::TextMap> ZLVPoi::getExtraDataOrNil(const TextMap& extraData) {
    if (extraData.empty()) {
        return std::nullopt;
    }
    // If every pair is dropped the result is an empty map, not none; none is kept for input that
    // was empty.
    TextMap texts;
    for (const auto& [key, value] : extraData) {
        if (poiIsUtf8(key) && poiIsUtf8(value)) {
            texts.emplace(key, value);
        }
    }
    return texts;
}

bool ZLVPoi::isEqual(const ZLVLocationAware& other) const {
    const auto* theirs = dynamic_cast<const ZLVPoi*>(&other);
    return theirs && identifier() == theirs->identifier() && description() == theirs->description();
}

size_t ZLVPoi::hash() const {
    const std::hash<std::string> hashText;
    return hashText(identifier()) ^ hashText(description());
}

std::string ZLVPoi::description() const {
    // The qualified call picks the base text; an unqualified description() would call this method
    // again without end.
    return ZLVModelText::format("(Poi) '%s' at %s", title().c_str(), ZLVFeature::description().c_str());
}
