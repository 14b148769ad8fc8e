/*
 * Demangles a type's name through the C++ ABI, freeing the returned buffer, and falls back to the
 * raw name on failure.
 */
#include "platform/ui/views/ZLVClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string ZLVClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
