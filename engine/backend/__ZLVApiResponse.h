#pragma once

#include "engine/backend/__ZLVHttpResponseCode.h"

#include <string>

// The outcome of one backend exchange: the status with the body (success form) or with an error text
// and a longer detail (error form). Made once, held by shared pointer and never changed, so any thread
// may read it.
class __ZLVApiResponse {
public:
    // Success form: no error texts.
    __ZLVApiResponse(std::string body, __ZLVHttpResponseCode code);
    // Error form: no body; the detail is `error` when `errorDetail` is empty.
    __ZLVApiResponse(std::string error, std::string errorDetail, __ZLVHttpResponseCode code);

    __ZLVHttpResponseCode getCode() const { return _code; }
    std::string getBody() const { return _body; }
    std::string getError() const { return _error; }
    std::string getErrorDetail() const { return _errorDetail; }
    // True exactly for 200, 201 and 204.
    bool isSuccessful() const;

private:
    __ZLVHttpResponseCode _code;
    std::string _body;
    std::string _error;
    std::string _errorDetail;
};
