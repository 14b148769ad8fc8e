#pragma once

// The route walk of the run without arguments.

#include <functional>

#include "examples/sample/SampleOptions.h"
#include "examples/sample/SampleOutput.h"

class Zelvor;

class SampleWalk {
public:
    SampleWalk(const SampleOptions& options, SampleOutput& output);
    ~SampleWalk();
    SampleWalk(const SampleWalk&) = delete;
    SampleWalk& operator=(const SampleWalk&) = delete;

    // Walks the route; false when it could not be walked to its end.
    bool walk(Zelvor& zelvor, const std::function<bool()>& shouldStop);

private:
    const SampleOptions& _options;
    SampleOutput& _output;
};
