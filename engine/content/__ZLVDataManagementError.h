#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The outcome of one content step: what failed and the HTTP status of the exchange. An empty text means
// success; the codes 200 and 404 (a missing type or file) do not count as failures.
class __ZLVDataManagementError {
public:
    __ZLVDataManagementError(std::string text, int32_t code) : _text(std::move(text)), _code(code) {}

    const std::string& getText() const { return _text; }
    int32_t getCode() const { return _code; }
    // True when the text is empty (the code is not looked at).
    bool isEmpty() const { return _text.empty(); }
    // "<text> [<code text>]", as in "Not found [NotFound (404)]".
    std::string toString() const;

private:
    std::string _text;
    int32_t _code;
};

namespace ZLV {

// The toString texts of the errors, in order.
std::vector<std::string> errorsToStrings(const std::vector<__ZLVDataManagementError>& errors);
// True when an error has a code other than 200 and 404.
bool containsFailure(const std::vector<__ZLVDataManagementError>& errors);

} // namespace ZLV
