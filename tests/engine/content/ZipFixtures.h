#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Offline content archives written in the test with libzip, signed the way the packing tool signs them.
namespace ZipFixtures {

// (entry name, content); a name ending in "/" is a folder entry (its content is ignored).
using Entries = std::vector<std::pair<std::string, std::string>>;

// The signature of `entries` under `archiveFileName`, computed with Botan's MD5 (an implementation
// independent of the engine's): the file name, then `passes` passes over the ".json" entries in byte
// order of their names, each adding name, content, name.
std::string signatureOf(const std::string& archiveFileName, const Entries& entries, int passes = 3);
// Writes `entries` to a new archive at `path` (deflated, in the given order). False when libzip fails.
bool writeArchive(const std::string& path, const Entries& entries);
// Writes `entries` plus a "signature.txt" signed for the file name of `path`.
bool writeSignedArchive(const std::string& path, const Entries& entries);
// Rewrites the uncompressed size that the central directory states for entry `name` (a plain archive
// of writeArchive: no zip64 records), as a forged archive would.
bool forgeStatedSize(const std::string& path, const std::string& name, uint32_t statedSize);
// The whole file, or the empty text.
std::string readFile(const std::string& path);

} // namespace ZipFixtures
