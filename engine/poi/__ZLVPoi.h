#pragma once

#include <iosfwd>
#include <string>

#include "engine/model/__ZLVFeature.h"
#include "engine/poi/__ZLVTranslationData.h"

// A point of interest: one feature of a site's "pois" content. Its texts ("name", "description",
// "keywords", "extra", "iconUrl", "imageUrl") live in the feature's properties; its translations, read
// once from the "translations" property, are kept beside them. Built by the content reader or read
// back from storage, then shared read-only.
class __ZLVPoi : public __ZLVFeature {
public:
    // The empty record that is read into.
    __ZLVPoi() = default;
    // Reads the feature (throws __ZLVJsonDataError as it does), then the translations from the
    // properties member whose name, trimmed and in lower case, is "translations".
    explicit __ZLVPoi(const JsonValue& value);

    __ZLVTranslationData getTranslations() const { return _translations; }

    // Equal features and equal translations.
    bool operator==(const __ZLVPoi& other) const;

    // {__ZLVPoi: translations=<translations text>,  / <feature text>}
    std::string toString() const override;
    // Version word ("__ZLVPoi", 10), the whole feature record, then _translations.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::Poi; }

private:
    __ZLVTranslationData _translations;
};
