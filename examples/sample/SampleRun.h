#pragma once

// The sample program's work on the library's public interface: Zelvor::shared(), its facades and their
// listeners, and the platform layer.
//
// - The run with options (a backend of one's own, or the in-process one): starts the library, prints each
//   state change and content event, loads every site and prints what the enciphered cache holds, then
//   runs until interrupted or for `seconds`, and stops the library.
// - The run without arguments (`walk`): the same up to the table, then the route walk (SampleWalk.h).
// - --search and --route: start the library on the in-process backend in the same way, load the sample
//   mall, print only their answer and stop.
//
// Without a base address the development backend serves the sample site in-process on 127.0.0.1:8381
// (any free port when that one is taken), with a client secret made for this run. No client secret or
// token is ever printed.
//
// Zelvor::shared() is one object per process: one run at a time, and each run stops the library before
// it returns. Returns the program's exit status.

#include <memory>
#include <string>

#include "examples/sample/SampleOptions.h"
#include "examples/sample/SampleOutput.h"

class Zelvor;
class ZLVPoi;
class ZLVSite;

int runSample(const SampleOptions& options, SampleOutput& output);

// The sample mall (site 1 of resources/sample-site); none before its content is stored.
std::shared_ptr<ZLVSite> sampleMall(Zelvor& zelvor);
// The sample mall's first place titled `title`, the case of its letters aside, as a search ignores it:
// the one titled exactly so when there is one. None when there is none.
std::shared_ptr<ZLVPoi> samplePlace(Zelvor& zelvor, const std::string& title);
