#include "engine/poi/__ZLVPoiSearchTexts.h"

const __ZLVPoi::SearchTexts& __ZLVPoiSearchTexts::texts(bool translate) const {
    std::shared_ptr<const __ZLVPoi::SearchTexts>& texts = _texts[translate];
    if (!texts) {
        texts = _poi->getSearchTexts(translate);
    }
    return *texts;
}
