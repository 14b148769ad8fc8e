#pragma once

// What each program of the installed library does around its own job, as the README's "Embedding
// Zelvor" tells it, with nothing but the installed public headers: it starts the development backend as
// a process of its own, makes and starts the main loop, starts the library against the backend, loads
// the global content and the sample mall's, runs the program's job on the mall, and stops. Its own
// lines go to standard output, the library's log lines to standard error.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class Zelvor;
class ZLVPoi;
class ZLVPoiManager;
class ZLVSite;

// How long each step may take, generous for a sanitizer build on a busy machine.
inline constexpr auto kConsumerWait = std::chrono::seconds(120);

// One line of the program's own on standard output, from the main thread and the library's threads alike.
void consumerSay(const std::string& text);

// The site's first place titled `title`, in any letter case; none when there is none.
std::shared_ptr<ZLVPoi> consumerPlace(ZLVPoiManager& places, const std::shared_ptr<ZLVSite>& site,
                                      const std::string& title);
// The index of the place's level; 0 when it has none.
int consumerLevelIndex(const std::shared_ptr<ZLVPoi>& place);

// The program's job, on the program's own thread once the mall's content is ready: true when it did it.
using ConsumerJob = std::function<bool(Zelvor& zelvor, const std::shared_ptr<ZLVSite>& mall)>;

// Where the library's content comes from: the sample site's offline archive and then the backend, or the
// backend alone (the configuration too, whose map addresses the backend fills in with its own, which
// the archive's copy cannot know).
enum class ConsumerSource { archiveAndBackend, backendOnly };

// Runs `job` between the start and the stop. `backendProgram` is the development backend program
// (zelvor_dev_backend); `siteFolder` is the sample site (resources/sample-site): the offline archive the
// library reads, and the "content" folder the backend serves. The exit status: 0 when every step did
// its job and the library stopped.
int consumerRun(const std::string& backendProgram, const std::string& siteFolder, ConsumerSource source,
                const ConsumerJob& job);
