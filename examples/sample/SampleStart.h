#pragma once

// How the programs of examples/ start the library on the public interface, in three steps that a
// program may space out: prepare (the library's parameters and, without a base address of one's own, the
// development backend serving the sample site in-process), startLibrary (Zelvor::shared() started with
// them; each state change printed unless quiet) and loadContent (the global content with the list of
// sites, then every site's own, each content event printed unless quiet).
//
// The in-process backend listens on 127.0.0.1 at the options' port, or any free one when that one is
// taken, with a client secret made for this run. No client secret or token is ever printed.
//
// The program makes its clock and main loop (walk_simulator::ProgramClock) after prepare and before
// startLibrary, so that every timer of the library runs on that clock. The library keeps the state
// callback after the run: detach() before the output goes. Waits run on the program's own thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/ZelvorState.h"
#include "examples/sample/SampleOptions.h"
#include "examples/sample/SampleOutput.h"

class DevelopmentBackend;
class SampleStateWatch;
class Zelvor;
class ZLVParams;
class ZLVSite;

class SampleStart {
public:
    // The parameters with the library's files in `files`; null, with the line saying why, when the
    // in-process backend does not start.
    static std::unique_ptr<SampleStart> prepare(const SampleOptions& options, const std::string& files,
                                                SampleOutput& output, bool quiet);
    ~SampleStart();
    SampleStart(const SampleStart&) = delete;
    SampleStart& operator=(const SampleStart&) = delete;

    const std::shared_ptr<ZLVParams>& params() const { return _params; }
    // The in-process backend; null with a base address of one's own.
    DevelopmentBackend* backend() const { return _backend.get(); }

    void startLibrary(Zelvor& zelvor);
    // Waits until the library is Running (true), or `shouldStop` says so (looked at every 100 ms).
    bool waitUntilRunning(const std::function<bool()>& shouldStop);
    // Waits until `shouldStop` says so.
    void waitUntilStopped(const std::function<bool()>& shouldStop);
    // Loads every site's content; false when `shouldStop` said so first or no site arrived.
    bool loadContent(Zelvor& zelvor, const std::function<bool()>& shouldStop);

    // The last state is one the library stays in until it is started again (Off, a failed
    // registration, no internet); any thread.
    bool isFinal() const;
    std::optional<ZelvorState> lastState() const;
    // No more state lines: once the library stopped, before the output goes.
    void detach();

    // "Running" of "Zelvor Running": the state's own name, as the lines write it.
    static std::string stateName(ZelvorState state);

private:
    SampleStart(const SampleOptions& options, SampleOutput& output, bool quiet);

    const SampleOptions _options;
    SampleOutput& _output;
    const bool _quiet;
    std::shared_ptr<ZLVParams> _params;
    std::unique_ptr<DevelopmentBackend> _backend;
    const std::shared_ptr<SampleStateWatch> _watch;
};

// The folder holding the sample site's offline archive and content: the options' own, else the
// repository's resources/sample-site.
std::string sampleResources(const SampleOptions& options);

// "site 1 (Sample Mall)", or "global content" for none or the global one: how the lines name a site.
std::string sampleSiteName(const std::shared_ptr<ZLVSite>& site);
