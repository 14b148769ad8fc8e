#pragma once

// The sample site's generator gives every content type one version and raises it whenever the
// content changes; tests that serve "newer" content go one above it.
constexpr int kSampleContentVersion = 4;
constexpr int kNewerThanSampleContent = kSampleContentVersion + 1;
