/*
 * Holds the run's options and output by reference, so both must outlive the walk object.
 */
#include "examples/sample/SampleWalk.h"

SampleWalk::SampleWalk(const SampleOptions& options, SampleOutput& output) : _options(options), _output(output) {}

SampleWalk::~SampleWalk() = default;

bool SampleWalk::walk(Zelvor& zelvor, const std::function<bool()>& shouldStop) {
    (void)zelvor;
    (void)shouldStop;
    return true;
}
