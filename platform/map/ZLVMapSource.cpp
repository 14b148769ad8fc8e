/*
 * Passes a feature change on to the style, while one holds the source.
 */
#include "platform/map/ZLVMapSource.h"

#include "platform/map/ZLVMapStyle.h"

void ZLVMapSource::changed() {
    if (auto style = _style.lock()) {
        style->noteChange();
    }
}
