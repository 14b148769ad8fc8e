/*
 * Keeps the support flag and its read count in two separate atomics, so a reset is two stores and
 * a thread reading in between may see only the first.
 */
#include "platform/ar/ZLVARConfiguration.h"

#include <atomic>

namespace {

std::atomic<bool> arConfigurationSupported{true};
std::atomic<size_t> arConfigurationReads{0};

} // namespace

bool ZLVARConfiguration::isSupported() {
    ++arConfigurationReads;
    return arConfigurationSupported.load();
}

void ZLVARConfiguration::setSupported(bool supported) {
    arConfigurationSupported = supported;
}

size_t ZLVARConfiguration::supportReads() {
    return arConfigurationReads.load();
}

void ZLVARConfiguration::resetSystem() {
    arConfigurationSupported = true;
    arConfigurationReads = 0;
}
