#include "engine/poi/__ZLVPoiSearchTexts.h"

#include <utility>

#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVTranslator.h"

__ZLVPoiSearchTexts::__ZLVPoiSearchTexts(std::shared_ptr<__ZLVPoi> poi) : _poi(std::move(poi)) {}

const std::string& __ZLVPoiSearchTexts::getTitle(bool translate) const {
    std::optional<std::string>& title = _texts[translate].title;
    if (!title) {
        title = _poi->getTitle(translate);
    }
    return *title;
}

const std::string& __ZLVPoiSearchTexts::getNormalizedTitle(bool translate) const {
    std::optional<std::string>& normalized = _texts[translate].normalizedTitle;
    if (!normalized) {
        // Most titles have no translation: the other language's search form is then this one's too.
        const Texts& other = _texts[!translate];
        const std::string& title = getTitle(translate);
        if (other.normalizedTitle && other.title && *other.title == title) {
            normalized = *other.normalizedTitle;
        } else {
            normalized = __ZLVTranslator::searchForm(title);
        }
    }
    return *normalized;
}

const std::string& __ZLVPoiSearchTexts::getNormalizedDescription(bool translate) const {
    Texts& texts = _texts[translate];
    if (!texts.normalizedDescription) {
        texts.description = _poi->getDescription(translate);
        const Texts& other = _texts[!translate];
        if (other.normalizedDescription && *other.description == *texts.description) {
            texts.normalizedDescription = *other.normalizedDescription;
        } else {
            texts.normalizedDescription = __ZLVTranslator::searchForm(*texts.description);
        }
    }
    return *texts.normalizedDescription;
}

const std::string& __ZLVPoiSearchTexts::getNormalizedType(bool translate) const {
    std::optional<std::string>& type = _texts[translate].normalizedType;
    if (!type) {
        type = _poi->getNormalizedType(translate);
    }
    return *type;
}

const std::vector<std::string>& __ZLVPoiSearchTexts::getKeywordsTranslated(bool translate) const {
    std::optional<std::vector<std::string>>& keywords = _texts[translate].keywords;
    if (!keywords) {
        keywords = _poi->getKeywordsTranslated(translate);
    }
    return *keywords;
}
