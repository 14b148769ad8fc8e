#pragma once

#include <stdexcept>
#include <string>

// Thrown by the content readers and the JSON field readers on malformed input; the content update that
// called them catches it and reports the content type as failed. Texts in use: "err_json_format" (the
// default), "INVALID_JSON_TYPE", "INVALID_JSON_FORMAT" and "err_internal_error".
class __ZLVJsonDataError : public std::runtime_error {
public:
    explicit __ZLVJsonDataError(const std::string& text = "err_json_format") : std::runtime_error(text) {}
};
