#pragma once

#include <cstdint>
#include <map>
#include <string>

struct zip;

// Reads the offline content archive ("ZelvorContent.zip") with libzip: checks its signature and
// unpacks it into the offline data folder. A set of static operations without state; every failure is
// answered as a text (empty on success), never thrown.
//
// Signature: "signature.txt" at the archive root holds exactly 32 lower-case hexadecimal digits (no
// line end): the MD5 of the archive's file name (the text after the last "/" of its path), then
// kSignaturePassCount passes, each adding, for every signed entry in byte order of the names, the
// entry's name, its whole content and its name again. Signed entries are those whose extension is
// exactly "json", wherever they lie. THE PASS COUNT IS SHARED WITH THE TOOL THAT PACKS THE ARCHIVE
// (tools/sample-site/generate.py): changing one without the other makes every archive fail.
//
// Unpacking never leaves the destination folder: an entry whose name is absolute or holds a ".."
// component is not written. The stated sizes of the entries are bounded (kMaximumEntrySize each,
// kMaximumArchiveSize in all, kMaximumEntryCount entries) and checked before anything is read, so an
// archive that would unpack into more than that (a zip bomb) is refused whole. An entry is never read
// beyond its stated size.
//
// May run on any thread; two unpackings into the same folder at once are not guarded against.
class __ZLVZip {
public:
    // Entry name -> entry index, in byte order of the names (the later index wins for a repeated name).
    using SignedEntries = std::map<std::string, uint64_t>;

    static constexpr int kSignaturePassCount = 3;
    static constexpr uint64_t kMaximumEntrySize = 256ull * 1024 * 1024;    // bytes, one entry unpacked
    static constexpr uint64_t kMaximumArchiveSize = 1024ull * 1024 * 1024; // bytes, all entries unpacked
    static constexpr uint64_t kMaximumEntryCount = 100000;

    // Opens the archive at `archivePath`, verifies it when `verify` (nothing is written when that
    // fails) and unpacks every entry below `destinationFolder`. The empty text on success, else the
    // reason ("Failed to open from zip archive", "Archive verification failed", ...).
    static std::string extractZipArchive(const std::string& archivePath, const std::string& destinationFolder,
                                         bool verify);
    // The content of the archive's "signature.txt" (empty when it has none); "Failed to open from zip
    // archive" when the archive cannot be opened.
    static std::string getZipSignature(const std::string& archivePath);

    // One pass over the entries: collects the signed entries and reads "signature.txt" (root only).
    static void getZipSignatureInfo(zip* archive, std::string& signature, SignedEntries& signedEntries,
                                    std::string& error);
    // Leaves `error` empty when `signature` is the digest of the signed entries under `archiveFileName`;
    // else sets it to the reason.
    static void verifyZipArchive(zip* archive, const std::string& signature,
                                 const std::string& archiveFileName, const SignedEntries& signedEntries,
                                 std::string& error);
    // Writes every entry below `destinationFolder` (which ends in "/"), creating folders as needed and
    // replacing files; an entry that cannot be read is written empty and noted in `error`.
    static void extractZipArchive(zip* archive, const std::string& destinationFolder, std::string& error);
    // The whole content of entry `index`; empty, with `error` set, when it cannot be read.
    static std::string getZipFileContents(zip* archive, uint64_t index, std::string& error);
};
