#pragma once

#include <string>
#include <utility>

#include "engine/content/__ZLVJsonDataError.h"

// A value outside its field's range: a level index beyond any building, a negative identifier, a
// coordinate off the globe, a beacon number beyond its 16 bits. It makes its entry (a feature, a site,
// a building, a level) invalid, not its document: the document's reader counts such entries per field
// and reports them in one warning (__ZLVJsonBaseConverter). Thrown without a log line of its own.
class __ZLVJsonRangeError : public __ZLVJsonDataError {
public:
    explicit __ZLVJsonRangeError(std::string field)
        : __ZLVJsonDataError(field + " is out of range"), _field(std::move(field)) {}

    // The field's name as the document spells it ("lvl", "coordinates").
    const std::string& getField() const { return _field; }

private:
    std::string _field;
};
