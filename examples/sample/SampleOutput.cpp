/*
 * Puts a count in front of its singular or plural word, and writes text lines to standard output,
 * one whole line per lock.
 */
#include "examples/sample/SampleOutput.h"

#include <cstdio>

std::string sampleCounted(size_t count, const std::string& singular, const std::string& plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

void SampleConsole::line(SampleLineKind kind, const std::string& text) {
    (void)kind;
    std::lock_guard lock(_mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
