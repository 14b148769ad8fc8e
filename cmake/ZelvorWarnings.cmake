# Warnings are errors for the project's own code; dependencies' headers come in as system headers.
#
# GCC 12 (Debian 12's compiler) reports out-of-bounds copies that cannot happen inside std::string's
# inlined concatenation when optimising (GCC bugs 105329, 105651 and 107852), and values of a
# std::variant that "may be used uninitialized" once the thread sanitizer's instrumentation is inlined
# (GCC bug 80635); those diagnostics stay warnings there, so that optimised builds of correct code do
# not fail. Its -Wrestrict reports in optimised builds are only that false positive (an overlap "at
# offset -3" of a string with itself in char_traits' memcpy, for "text" + std::string), so they are
# turned off there: a release build prints no wall of them. Debug builds keep the diagnostic.
function(zelvor_set_warnings target)
    set(gcc12 "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>")
    set(optimised "$<NOT:$<CONFIG:Debug>>")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
        "$<${gcc12}:-Wno-error=array-bounds;-Wno-error=stringop-overflow;-Wno-error=restrict;-Wno-error=maybe-uninitialized>"
        "$<$<AND:${gcc12},${optimised}>:-Wno-restrict>")
endfunction()
