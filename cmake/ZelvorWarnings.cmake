# Warnings are errors for the project's own code; dependencies' headers come in as system headers.
function(zelvor_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
