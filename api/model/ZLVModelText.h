#pragma once

#include <string>

// The text forms of the model classes, printf-style, checked by the compiler. The whole text is kept,
// however long its numbers print ("%f" of 1e300 alone is more than 300 characters).
namespace ZLVModelText {
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace ZLVModelText
