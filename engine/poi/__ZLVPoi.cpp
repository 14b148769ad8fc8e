/*
 * Reads a point of interest's texts from the feature's properties and passes them through the
 * translator when asked to. getSearchTexts bundles the texts a search needs and keeps one bundle
 * per language choice, stamped with the record's revision and the translators' change count; a
 * bundle whose stamps no longer match is made again. Replacing the translator or reading the
 * record from storage empties that cache directly.
 */
#include "engine/poi/__ZLVPoi.h"

#include <sstream>
#include <utility>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/poi/__ZLVTranslator.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kPoiVersionWord = ZLV::versionWord("__ZLVPoi", 10);
} // namespace

// Walks the raw JSON members a second time, after the base class has read them, to pick out the
// translations.
__ZLVPoi::__ZLVPoi(const JsonValue& value) : __ZLVFeature(value) {
    // The feature has refused a value or properties that are not objects.
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (!__ZLVStringHelper::isContentKey(member->key, "properties")) {
            continue;
        }
        for (const JsonEntry* property = member->value.toNode(); property; property = property->next) {
            if (__ZLVStringHelper::isContentKey(property->key, "translations")) {
                _translations.parse(property->value);
            }
        }
    }
}

std::string __ZLVPoi::propertyText(const std::string& key) const {
    return getProperty(key).getString();
}

std::string __ZLVPoi::getTitle(bool translate) const {
    const std::string title = __ZLVStringHelper::trim(propertyText("name"));
    // The trimmed title is also what the translator receives as fallback, so stray blanks don't
    // return when a translation is absent.
    return translate && _translator ? _translator->translate(_translations, "name", title, false) : title;
}

std::string __ZLVPoi::getNormalizedTitle(bool translate) const {
    return __ZLVTranslator::searchForm(getTitle(translate));
}

std::string __ZLVPoi::getDescription(bool translate) const {
    const std::string description = propertyText("description");
    return translate && _translator ? _translator->translate(_translations, "description", description, false)
                                    : description;
}

std::string __ZLVPoi::getNormalizedDescription(bool translate) const {
    return __ZLVTranslator::searchForm(getDescription(translate));
}

std::string __ZLVPoi::getNormalizedType(bool translate) const {
    const std::string type = getTypeCode();
    return __ZLVTranslator::searchForm(
        translate && _translator ? _translator->translate(_translations, "type", type, false) : type, false);
}

std::vector<std::string> __ZLVPoi::getKeywords(bool translate) const {
    std::vector<std::string> keywords;
    // Elements are not filtered, so the list keeps the length and positions of the stored array.
    for (const auto& element : getProperty("keywords").getArray()) {
        keywords.push_back(element->getString());
    }
    return translate && _translator ? _translator->translateVector(_translations, "keywords", keywords, false)
                                    : keywords;
}

std::vector<std::string> __ZLVPoi::getKeywordsTranslated(bool translate) const {
    // Fetched untranslated on purpose: the translator does the translation and the search form in
    // one call (last argument true), and defaultList does the latter when there is no translator.
    const std::vector<std::string> keywords = getKeywords(false);
    return translate && _translator ? _translator->translateVector(_translations, "keywords", keywords, true)
                                    : __ZLVTranslator::defaultList(keywords, true);
}

std::map<std::string, std::string> __ZLVPoi::getExtraData(bool translate) const {
    std::map<std::string, std::string> extra;
    for (const auto& [key, value] : getProperty("extra").getMap()) {
        // A null value is skipped as well, before its type is read.
        if (value && value->getType() == __ZLVValue::String) {
            extra.emplace(key, value->getString());
        }
    }
    return translate && _translator ? _translator->translateMap(_translations, "extra_", extra) : extra;
}

std::string __ZLVPoi::getIconUrl() const {
    return propertyText("iconUrl");
}

std::string __ZLVPoi::getImageUrl() const {
    return propertyText("imageUrl");
}

std::shared_ptr<const __ZLVPoi::SearchTexts> __ZLVPoi::getSearchTexts(bool translate) const {
    // Both read before the texts are made: a change while they are made leaves them under the old
    // numbers, so the next request makes them again.
    const uint64_t revision = getRevision();
    // Stored texts don't depend on a translator, so they use the constant 0 and survive changes
    // that void the translated bundle.
    const uint64_t changeCount = translate ? __ZLVTranslator::getChangeCount() : 0;
    if (auto kept = _searchTexts.find(translate, revision, changeCount)) {
        return kept;
    }
    auto texts = std::make_shared<SearchTexts>();
    texts->title = getTitle(translate);
    // Derived from the title just read rather than through getNormalizedTitle, which would read
    // and translate it again.
    texts->normalizedTitle = __ZLVTranslator::searchForm(texts->title);
    if (translate) {
        texts->description = getDescription(true);
        texts->normalizedDescription = __ZLVTranslator::searchForm(texts->description);
        texts->typeCode = getTypeCode();
    } else {
        texts->normalizedDescription = getNormalizedDescription(false);
    }
    texts->normalizedType = getNormalizedType(translate);
    texts->keywords = getKeywordsTranslated(translate);
    // Two threads may make the same bundle at once, since no lock is held in between. The later
    // store wins; if it carries older numbers, the next find rejects it and the texts are made
    // again.
    _searchTexts.store(translate, revision, changeCount, texts);
    return texts;
}

// The bool serves as index: false is entry 0, true entry 1. The returned pointer shares ownership,
// so the texts outlive a later store or clear for whoever holds them.
std::shared_ptr<const __ZLVPoi::SearchTexts>
__ZLVPoi::SearchTextsCache::find(bool translate, uint64_t revision, uint64_t changeCount) {
    std::lock_guard lock(_mutex);
    const Entry& entry = _entries[translate];
    if (entry.texts && entry.revision == revision && entry.changeCount == changeCount) {
        return entry.texts;
    }
    return nullptr;
}

void __ZLVPoi::SearchTextsCache::store(bool translate, uint64_t revision, uint64_t changeCount,
                                       std::shared_ptr<const SearchTexts> texts) {
    std::lock_guard lock(_mutex);
    _entries[translate] = Entry{std::move(texts), revision, changeCount};
}

void __ZLVPoi::SearchTextsCache::clear() {
    std::lock_guard lock(_mutex);
    _entries = {};
}

void __ZLVPoi::setTranslator(std::shared_ptr<__ZLVTranslator> translator) {
    _translator = std::move(translator);
    // Needed because setting a translator changes neither number the cache compares; without it,
    // texts made with the previous translator would still be handed out.
    _searchTexts.clear();
}

bool __ZLVPoi::operator==(const __ZLVPoi& other) const {
    return __ZLVFeature::operator==(other) && _translations == other._translations;
}

std::string __ZLVPoi::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVPoi: ";
    ZLV::printField(stream, _translations, "_translations", true);
    stream << " / " << __ZLVFeature::toString() << "}";
    return stream.str();
}

bool __ZLVPoi::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    // Done before reading, so that even a read that fails halfway leaves no texts of the former
    // content behind.
    if (operation == __ZLVSerializationOperation::Deserialize) {
        _searchTexts.clear();
    }
    __ZLVRecordSerializer record(operation, stream, kPoiVersionWord);
    // The && chain fixes the order of the stored parts and stops at the first failure, so later
    // fields are then left unread or unwritten.
    return record.begin() && record.base(__ZLVFeature::serialization(operation, stream)) &&
           record.field("_translations", _translations) && record.end();
}
