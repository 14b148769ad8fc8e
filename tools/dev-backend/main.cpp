// The development backend as a program of its own: serves a content folder (by default the bundled
// sample site) on 127.0.0.1 until Ctrl-C.
//
//   zelvor_dev_backend [--port N] [--content DIR] [--client ID]
//
// The client secret that logins must present is read from the environment variable
// ZELVOR_CLIENT_SECRET (never from the command line, which other users of the machine can see); without
// it the program refuses to start.
#include "tools/dev-backend/DevelopmentBackend.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Parses the options and takes the secret from the environment, starts the backend, then leaves
// the main thread asleep until a signal sets this flag, and prints the totals. The flag is all
// that the handler and main share. Its type is one a handler may write, and volatile makes the
// loop read it afresh on each turn.
volatile std::sig_atomic_t gDevBackendSignalled = 0;

// Only sets the flag: printing or stopping the backend here would not be async-signal-safe, so
// main does the rest.
void onDevBackendSignal(int) {
    gDevBackendSignalled = 1;
}

constexpr int kDevBackendDefaultPort = 8380;
// Joined by the preprocessor's literal concatenation, so the macro must be a string literal and
// the path is fixed at build time.
constexpr const char* kDevBackendDefaultContent = ZELVOR_SOURCE_DIR "/resources/sample-site/content";
constexpr const char* kDevBackendDefaultClient = "zelvor-sample";

int usage() {
    std::fprintf(stderr,
                 "usage: zelvor_dev_backend [--port N] [--content DIR] [--client ID]\n"
                 "  --port N       the port on 127.0.0.1 (default %d)\n"
                 "  --content DIR  the content folder served (default %s)\n"
                 "  --client ID    the client identifier logins must present (default %s)\n"
                 "The client secret is read from the environment variable ZELVOR_CLIENT_SECRET.\n",
                 kDevBackendDefaultPort, kDevBackendDefaultContent, kDevBackendDefaultClient);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    DevelopmentBackend::Options options;
    options.contentFolder = kDevBackendDefaultContent;
    options.clientId = kDevBackendDefaultClient;
    options.port = kDevBackendDefaultPort;
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        // Every option takes a value, so a last word without one, such as a lone "--help", ends in
        // the usage text.
        if (index + 1 >= argc) {
            return usage();
        }
        // Steps past the value, so the loop's own increment lands on the next option.
        const std::string value = argv[++index];
        // The order matters: with one to five digits and nothing else, std::stoi cannot throw.
        // "70000" passes those checks, fails the 65535 limit and falls through to the usage text.
        if (option == "--port" && !value.empty() && value.size() <= 5 &&
            value.find_first_not_of("0123456789") == std::string::npos && std::stoi(value) <= 65535) {
            options.port = std::stoi(value);
        } else if (option == "--content") {
            options.contentFolder = value;
        } else if (option == "--client") {
            options.clientId = value;
        } else {
            return usage();
        }
    }
    const char* secret = std::getenv("ZELVOR_CLIENT_SECRET");
    // An empty variable counts as unset.
    if (!secret || !*secret) {
        std::fprintf(stderr,
                     "zelvor_dev_backend: set ZELVOR_CLIENT_SECRET to the secret logins must present\n");
        return 2;
    }
    options.clientSecret = secret;

    DevelopmentBackend backend(options);
    std::string error;
    if (!backend.start(error)) {
        std::fprintf(stderr, "zelvor_dev_backend: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, onDevBackendSignal);
    std::signal(SIGTERM, onDevBackendSignal);
    std::printf("zelvor_dev_backend: serving %s at %s for client %s (Ctrl-C stops)\n",
                options.contentFolder.c_str(), backend.baseUrl().c_str(), options.clientId.c_str());
    // Stdout is fully buffered when piped, so without the flush a reader would not see the address
    // during the wait.
    std::fflush(stdout);
    while (!gDevBackendSignalled) {
        pause();
    }
    const DevelopmentBackend::Counters counters = backend.counters();
    std::printf("zelvor_dev_backend: %lld logins (%lld refused), %lld content answers, %lld unauthorised\n",
                static_cast<long long>(counters.logins), static_cast<long long>(counters.refusedLogins),
                static_cast<long long>(counters.contentRequests),
                static_cast<long long>(counters.unauthorised));
    return 0;
}
