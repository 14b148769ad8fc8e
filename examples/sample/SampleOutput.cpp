#include "examples/sample/SampleOutput.h"

#include <cstdio>

void SampleConsole::line(SampleLineKind kind, const std::string& text) {
    (void)kind;
    std::lock_guard lock(_mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
