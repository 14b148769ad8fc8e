/*
 * Builds the two forms of an exchange's outcome and judges success by exact status rather than by
 * range, so a 202 or a 206 counts as a failure, as both pseudo-codes do.
 */
#include "engine/backend/__ZLVApiResponse.h"

#include <utility>

__ZLVApiResponse::__ZLVApiResponse(std::string body, __ZLVHttpResponseCode code)
    : _code(code), _body(std::move(body)) {}

__ZLVApiResponse::__ZLVApiResponse(std::string error, std::string errorDetail, __ZLVHttpResponseCode code)
    : _code(code), _error(std::move(error)), _errorDetail(std::move(errorDetail)) {
    if (_errorDetail.empty()) {
        _errorDetail = _error;
    }
}

bool __ZLVApiResponse::isSuccessful() const {
    return _code == __ZLVHttpResponseCode::OK || _code == __ZLVHttpResponseCode::Created ||
           _code == __ZLVHttpResponseCode::NoContent;
}
