#pragma once

#include "engine/core/ZLVUnset.h"

#include <cstdint>
#include <string>

// The version of the library, as the engine root was given it, for the start-up banner and the
// "version: " header of backend requests.
namespace ZLV {

// Stores the text and its major number: the leading decimal integer of the text before its first
// ".", or ZLV::kUnset when there is none (the text "0..." gives 0).
void setLibraryVersion(const std::string& version);
// "Unknown" until set.
std::string getLibraryVersion();
// ZLV::kUnset until set, or when the text has no major number.
int32_t getLibraryMajorVersion();

} // namespace ZLV
