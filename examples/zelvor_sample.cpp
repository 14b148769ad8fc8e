// The sample program: an application of the library's public interface (examples/sample/SampleRun.h
// says what each run does).
//
//   zelvor_sample [--real-time]
//   zelvor_sample [--files DIR] [--resources DIR] [--base-url URL] [--client ID]
//                 [--environment dev|qa|pre|prod] [--language CODE] [--proxy URL]
//                 [--log-level verbose|info|warning|error] [--seconds N]
//   zelvor_sample --search QUERY [--resources DIR]
//   zelvor_sample --route FROM --to TO [--resources DIR]
//
// With --base-url the login credential of the environment is read from the environment variable
// ZELVOR_CLIENT_SECRET, never from the command line (which other users of the machine can see).
#include "examples/sample/SampleOptions.h"
#include "examples/sample/SampleOutput.h"
#include "examples/sample/SampleRun.h"
#include "examples/sample/SampleSignals.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const SampleCommand command = parseSampleCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (command.help) {
        std::fputs(sampleUsage().c_str(), stdout);
        return 0;
    }
    if (!command.options) {
        std::fprintf(stderr, "%s\n%s", command.error.c_str(), sampleUsage().c_str());
        return 2;
    }
    SampleOptions options = *command.options;
    options.interrupted = sampleStopOnSignals();
    SampleConsole console;
    return runSample(options, console);
}
