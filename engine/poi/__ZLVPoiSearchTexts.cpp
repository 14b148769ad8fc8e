/*
 * Loads one language choice's kept texts on first use.
 */
#include "engine/poi/__ZLVPoiSearchTexts.h"

const __ZLVPoi::SearchTexts& __ZLVPoiSearchTexts::fetch(bool translate) const {
    _texts[translate] = _poi->getSearchTexts(translate);
    // Stays valid because _texts holds a share.
    _view[translate] = _texts[translate].get();
    return *_view[translate];
}
