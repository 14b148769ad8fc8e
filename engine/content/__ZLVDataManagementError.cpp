/*
 * Renders the outcomes of content steps as text and decides whether a list of them holds a real
 * failure.
 */
#include "engine/content/__ZLVDataManagementError.h"

#include "engine/backend/__ZLVHttpResponseCode.h"

std::string __ZLVDataManagementError::toString() const {
    return _text + " [" + __ZLVHttpResponseCodeToString(static_cast<__ZLVHttpResponseCode>(_code)) + "]";
}

namespace ZLV {

std::vector<std::string> errorsToStrings(const std::vector<__ZLVDataManagementError>& errors) {
    std::vector<std::string> texts;
    texts.reserve(errors.size());
    for (const auto& error : errors) {
        texts.push_back(error.toString());
    }
    return texts;
}

bool containsFailure(const std::vector<__ZLVDataManagementError>& errors) {
    for (const auto& error : errors) {
        // Goes by the code alone: an error with a text and code 404 is no failure, one with 500
        // is.
        if (error.getCode() != 200 && error.getCode() != 404) {
            return true;
        }
    }
    return false;
}

} // namespace ZLV
