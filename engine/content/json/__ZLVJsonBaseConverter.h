#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/JsonValue.h"
#include "engine/core/ZLVUnset.h"

class JsonDocument;

// The base of every content document reader. convertJson parses the text once with the engine's JSON
// reader, unwraps the envelope the backend puts around the payload ("body", "result" or "results"),
// walks the site and building lists when the payload has them, and hands each piece to a virtual hook
// that the reader of one document kind overrides. Member names are matched trimmed and without case.
//
// A reader is used for one document, on one task, and then dropped. The hooks see the parsed tree only
// while convertJson runs; what they keep must be copied out of it. Malformed structure is thrown as
// __ZLVJsonDataError by the hooks and the field readers and caught by convertJson, which then answers
// false; what a reader collected before a false answer is partial and must be discarded by its user.
//
// Entries (features, sites) are counted as they are offered and taken. An entry with a value outside
// its field's range (__ZLVJsonRangeError) is refused and counted per field; convertJson reports them in
// one warning per document. A document that offered entries and had every one of them refused fails:
// it must not replace stored content by nothing. A well-formed empty list offers none and is read as
// empty. Site and building identifiers are never negative (ZLV::kUnset aside): an entry with a
// negative one is refused as out of range.
class __ZLVJsonBaseConverter {
public:
    // `documentName` names the document in log lines ("Sites", "login response"). When
    // `textMayBeLogged` is false a syntax error logs the document's length and the error's position but
    // never its text (a login response carries the access token).
    explicit __ZLVJsonBaseConverter(std::string documentName = "content", bool textMayBeLogged = true);
    virtual ~__ZLVJsonBaseConverter() = default;
    __ZLVJsonBaseConverter(const __ZLVJsonBaseConverter&) = delete;
    __ZLVJsonBaseConverter& operator=(const __ZLVJsonBaseConverter&) = delete;

    // Reads a whole document; `siteId` is the site a document of bare buildings belongs to. False for
    // an empty text, a JSON syntax error, a thrown __ZLVJsonDataError or a hook that answered false.
    // The text is not changed (the reader parses a private copy).
    bool convertJson(std::string_view text, int32_t siteId);
    // The same without the copy: the reader parses `text` itself and gives it back unchanged when it
    // returns (see JsonDocument). Nothing else may touch the text while it runs.
    bool convertJsonInPlace(std::string& text, int32_t siteId);

    // The payload of a document that is not split by site. The base accepts and ignores it.
    virtual bool parseGlobalData(const JsonValue& value);
    // One whole site object, with the site identifier it carries (or the one given to convertJson).
    virtual bool parseSiteData(const JsonValue& site, int32_t siteId);
    // The "data" member of one building object, else the whole building object.
    virtual bool parseBuildingData(const JsonValue& data, int32_t siteId, int32_t buildingId);
    // Called once after the payload was walked successfully; its answer is convertJson's.
    virtual bool finishParsing();
    // Drops what a reader has collected.
    virtual bool reset();

    // The entries the document offered (taken or not), once convertJson has run.
    size_t getEntryCount() const { return _entriesOffered; }

    // The steps of the walk, for derived readers.
    bool parseBody(const JsonValue& value);
    bool parseSites(const JsonValue& value);
    bool parseSite(const JsonValue& value);
    bool parseBuildings(const JsonValue& value, int32_t siteId);
    bool parseBuilding(const JsonValue& value, int32_t siteId);

    // At most this many bytes of a document's text go into the syntax-error log line.
    static constexpr size_t kLoggedTextLimit = 256;

protected:
    // The GeoJSON feature collection walk shared by the beacons, obstacles, graph and point-of-interest
    // readers: an object whose "type" must be "FeatureCollection" (any case) and whose "features"
    // (the last one counts) goes to `readFeatures`. An object without "features" (the empty object
    // too: it is no collection, not an empty one) logs `noFeatures` as a warning and answers false; any
    // other kind of value is refused (`kind` names the document in the warning).
    static bool parseFeatureCollection(const JsonValue& value, const char* kind, const char* noFeatures,
                                       const std::function<void(const JsonValue&)>& readFeatures);

    // Reads one entry of a list by `read`, counting it as offered, and as taken when `read` returns.
    // A value out of its field's range is counted for the document's warning; any other failure
    // (std::exception) goes to `failed`, which logs it. True when taken.
    bool readEntry(const std::function<void()>& read,
                   const std::function<void(const std::exception&)>& failed);
    // For readers that judge their entries themselves.
    void countEntry(bool taken);
    void countOutOfRange(const std::string& field);
    // Whether parseSites walked a site list.
    bool hasReadSiteList() const { return _siteListRead; }

    std::string _buildingTitle;              // title of the building being read
    std::string _buildingExternalIdentifier; // external identifier of the building being read
    std::string _siteTitle;                  // title of the site being read
    std::string _siteExternalIdentifier;     // external identifier of the site being read
    int32_t _siteId = ZLV::kUnset;           // as given to convertJson

private:
    // The start both forms share: false (and logged) for an empty text.
    bool beginConversion(std::string_view text, int32_t siteId);
    // The syntax error's line: the text's length, the error and where, and (when it may be logged) the
    // text's beginning.
    void logSyntaxError(std::string_view text, int code, size_t endOffset) const;
    // The walk of a document that parsed.
    bool convertDocument(const JsonDocument& document);
    // After the walk: the one warning for the refused entries; false when entries were offered and
    // every one was refused.
    bool finishEntries();

    std::string _documentName;
    bool _textMayBeLogged;
    size_t _entriesOffered = 0;
    size_t _entriesTaken = 0;
    std::map<std::string, size_t> _outOfRange; // field -> entries refused for it
    bool _siteListRead = false;
};
