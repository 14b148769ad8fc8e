/*
 * Reads zip archives through libzip: checks their stated sizes, optionally compares an MD5 digest
 * of the .json entries with the text in signature.txt, and unpacks the entries below a folder. The
 * extractZipArchive overload that takes a path opens the archive, runs those steps in that order
 * and closes it; functions given a zip handle leave it open. Entries read for the digest are
 * handed on to the unpacking through a map keyed by entry index. Failures are reported as text,
 * and unpacking goes on after a failed entry, so the last failure is the one reported.
 */
#include "engine/content/__ZLVZip.h"

#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVMd5.h"

#include <zip.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kZipOpenFailedText = "Failed to open from zip archive";
constexpr const char* kZipSignatureEntryName = "signature.txt";
constexpr const char* kZipNoSignatureText =
    "Archive verification required but no `signature.txt` file found in the archive";
constexpr const char* kZipVerificationFailedText = "Archive verification failed";
constexpr size_t kZipReadChunkSize = 1024;

zip_t* zipOpenForReading(const std::string& archivePath) {
    int errorCode = 0;
    return zip_open(archivePath.c_str(), ZIP_RDONLY, &errorCode);
}

// True when the entry's name and size could be read.
bool zipStatEntry(zip_t* archive, uint64_t index, zip_stat_t& stat) {
    // The `valid` bits tell which fields libzip filled in. The name points into memory of the
    // archive, so callers copy it before the archive is closed.
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
        stat.name == nullptr) {
        ZLV_LOG_WARNING("Failed to stat i=%d for zip file, skipping", static_cast<int>(index));
        return false;
    }
    return true;
}

std::string zipLastErrorText(zip_t* archive) {
    const char* text = zip_error_strerror(zip_get_error(archive));
    return text == nullptr ? std::string() : std::string(text);
}

// Must run before zip_fclose, since the text belongs to the open file.
std::string zipFileErrorText(zip_file_t* file) {
    const char* text = zip_file_strerror(file);
    return text == nullptr ? std::string() : std::string(text);
}

// An entry name is written below the destination only when it stays there: not absolute, no ".."
// component.
bool zipEntryNameStaysInside(std::string_view name) {
    if (name.empty() || name.front() == '/') {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        // For the last component find gives npos, which min turns into the end of the name. Only a
        // component equal to ".." counts: "a/../b" is refused, "a..b/c" is accepted.
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Refuses an archive that would unpack into more than the bounds allow, from the stated sizes alone,
// before anything is read. The reading itself never goes beyond a stated size.
std::string zipArchiveSizeError(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // libzip gives a negative count on failure, which must be caught before the cast to unsigned
    // turns it into a huge number.
    if (count < 0 || static_cast<uint64_t>(count) > __ZLVZip::kMaximumEntryCount) {
        return "Archive holds too many entries";
    }
    uint64_t total = 0;
    for (uint64_t index = 0; index < static_cast<uint64_t>(count); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
            continue; // skipped, with a warning, by whoever reads the entries
        }
        if (stat.size > __ZLVZip::kMaximumEntrySize) {
            return std::string("Archive entry is too large: ") + (stat.name == nullptr ? "" : stat.name);
        }
        total += stat.size;
        if (total > __ZLVZip::kMaximumArchiveSize) {
            return "Archive is too large to extract";
        }
    }
    return {};
}

// Signed entries read for the check, by index, kept for the unpacking so that no entry is
// decompressed twice: the content (empty when it could not be read) and the reason it could not.
struct ZipReadEntry {
    std::string content;
    std::string error;
};
using ZipReadEntries = std::map<uint64_t, ZipReadEntry>;

// Each signed entry read once, in byte order of the names.
ZipReadEntries zipReadSignedEntries(zip* archive, const __ZLVZip::SignedEntries& signedEntries) {
    ZipReadEntries entries;
    for (const auto& [name, index] : signedEntries) {
        ZipReadEntry& entry = entries[index];
        entry.content = __ZLVZip::getZipFileContents(archive, index, entry.error);
    }
    return entries;
}

// Empty when `signature` is the digest of the signed entries under `archiveFileName`; else the reason.
std::string zipVerificationError(const std::string& signature, const std::string& archiveFileName,
                                 const __ZLVZip::SignedEntries& signedEntries,
                                 const ZipReadEntries& entries) {
    if (signature.empty()) {
        ZLV_LOG_WARNING("%s", kZipNoSignatureText);
        return kZipNoSignatureText;
    }
    // The archive's file name goes in once, then on each pass every entry as name, content, name.
    // With b.json holding X and c.json holding Y, one pass adds "b.json" X "b.json" "c.json" Y
    // "c.json". The order of the names is therefore part of the result, and a renamed archive no
    // longer matches.
    __ZLVMd5 digest;
    digest.update(archiveFileName);
    for (int pass = 0; pass < __ZLVZip::kSignaturePassCount; ++pass) {
        for (const auto& [name, index] : signedEntries) {
            digest.update(name);
            // at() throws for an index that is absent, so `entries` must come from
            // zipReadSignedEntries with the same signed entries.
            digest.update(entries.at(index).content);
            digest.update(name);
        }
    }
    // The comparison is exact: a line break at the end of signature.txt makes the check fail.
    if (__ZLVMd5::toHexString(digest.finalize()) != signature) {
        ZLV_LOG_WARNING("%s", kZipVerificationFailedText);
        return kZipVerificationFailedText;
    }
    return {};
}

// Writes every entry below `destinationFolder`; an entry found in `known` is written from there (and
// dropped from it once written) instead of being read again.
void zipExtractEntries(zip* archive, const std::string& destinationFolder, std::string& error,
                       ZipReadEntries& known) {
    // Runs before the first write, so a caller must not rely on earlier contents of the
    // destination being kept.
    __ZLVFileHelper::deleteFile(destinationFolder);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (uint64_t index = 0; count > 0 && index < static_cast<uint64_t>(count); ++index) {
        zip_stat_t stat;
        if (!zipStatEntry(archive, index, stat)) {
            continue;
        }
        const std::string name = stat.name;
        ZLV_LOG_VERBOSE("Extracting %s (%f%%)", name.c_str(),
                        static_cast<double>(index) * 100.0 / static_cast<double>(count));
        if (!zipEntryNameStaysInside(name)) {
            ZLV_LOG_WARNING("Not extracting %s: its name leads out of the destination folder", name.c_str());
            continue;
        }
        // Plain joining, so destinationFolder has to end in '/': "out/" and "a/b.json" give
        // "out/a/b.json".
        const std::string path = destinationFolder + name;
        const std::string folder = __ZLVFileHelper::getDirectory(path);
        if (!__ZLVFileHelper::createDirectories(folder)) {
            error = "Failed to create folder " + folder;
            ZLV_LOG_WARNING("Zip Error: %s", error.c_str());
            continue;
        }
        // back() needs a name that is not empty, which zipEntryNameStaysInside has ensured. The
        // test follows createDirectories so that an entry such as "a/" still gets its folder.
        if (name.back() == '/') {
            continue; // a folder entry: its folder is all there is to it
        }
        std::string content;
        // After a signature check the .json entries are found here; signature.txt and other kinds
        // are read from the archive now.
        if (const auto found = known.find(index); found != known.end()) {
            content = std::move(found->second.content);
            if (!found->second.error.empty()) {
                error = found->second.error;
            }
            known.erase(found);
        } else {
            content = __ZLVZip::getZipFileContents(archive, index, error);
        }
        if (!__ZLVFileHelper::createFile(path, content)) {
            error = "Failed to write file " + path;
        }
    }
}

} // namespace

std::string __ZLVZip::extractZipArchive(const std::string& archivePath, const std::string& destinationFolder,
                                        bool verify) {
    const int64_t startMicroseconds = __ZLVClock::current().steadyMicroseconds();
    zip_t* archive = zipOpenForReading(archivePath);
    if (archive == nullptr) {
        return kZipOpenFailedText;
    }
    const std::string sizeError = zipArchiveSizeError(archive);
    if (!sizeError.empty()) {
        ZLV_LOG_WARNING("Refusing archive %s: %s", archivePath.c_str(), sizeError.c_str());
        // The handle is a plain pointer that nothing closes automatically, so each return after a
        // successful open must call zip_close first.
        zip_close(archive);
        return sizeError;
    }

    std::string error;
    std::string signature;
    SignedEntries signedEntries;
    // Without `verify`, a failed read of signature.txt is still reported at the end, through
    // `error`, unless a later failure replaces it.
    getZipSignatureInfo(archive, signature, signedEntries, error);
    ZipReadEntries read;
    if (verify) {
        // Without a signature nothing needs reading.
        if (!signature.empty()) {
            read = zipReadSignedEntries(archive, signedEntries);
        }
        // Settled before zipExtractEntries touches the destination, so a refused archive leaves
        // the folder as it was.
        const std::string verificationError =
            zipVerificationError(signature, __ZLVFileHelper::getFileName(archivePath), signedEntries, read);
        if (!verificationError.empty()) {
            zip_close(archive);
            return verificationError;
        }
    }

    std::string destination = destinationFolder;
    if (destination.empty() || destination.back() != '/') {
        destination += '/';
    }
    zipExtractEntries(archive, destination, error, read);
    zip_close(archive);
    const double seconds =
        static_cast<double>(__ZLVClock::current().steadyMicroseconds() - startMicroseconds) / 1e6;
    ZLV_LOG_INFO("Extracting archive %s is Done after %2.3f seconds", archivePath.c_str(), seconds);
    return error;
}

std::string __ZLVZip::getZipSignature(const std::string& archivePath) {
    zip_t* archive = zipOpenForReading(archivePath);
    if (archive == nullptr) {
        // The failure text is returned in the signature's place. An archive that opens but has no
        // signature entry gives an empty string.
        return kZipOpenFailedText;
    }
    std::string signature;
    std::string error;
    SignedEntries signedEntries;
    getZipSignatureInfo(archive, signature, signedEntries, error);
    zip_close(archive);
    return signature;
}

void __ZLVZip::getZipSignatureInfo(zip* archive, std::string& signature, SignedEntries& signedEntries,
                                   std::string& error) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (uint64_t index = 0; count > 0 && index < static_cast<uint64_t>(count); ++index) {
        zip_stat_t stat;
        if (!zipStatEntry(archive, index, stat)) {
            continue;
        }
        const std::string name = stat.name;
        if (__ZLVFileHelper::getExtension(name) == "json") {
            // The full entry name is the key, so equal base names in different folders stay apart;
            // if a name occurs twice, the later index stays.
            signedEntries[name] = index;
        } else if (name == kZipSignatureEntryName) {
            // Only an entry at the top level matches, as "x/signature.txt" is a different name.
            // The text is taken as it stands, without trimming.
            signature = getZipFileContents(archive, index, error);
        }
    }
}

void __ZLVZip::verifyZipArchive(zip* archive, const std::string& signature,
                                const std::string& archiveFileName, const SignedEntries& signedEntries,
                                std::string& error) {
    const ZipReadEntries entries =
        signature.empty() ? ZipReadEntries() : zipReadSignedEntries(archive, signedEntries);
    std::string verificationError = zipVerificationError(signature, archiveFileName, signedEntries, entries);
    // `error` is written only on failure; a caller must start with an empty text to tell success
    // from an older error.
    if (!verificationError.empty()) {
        error = std::move(verificationError);
    }
}

void __ZLVZip::extractZipArchive(zip* archive, const std::string& destinationFolder, std::string& error) {
    ZipReadEntries none;
    zipExtractEntries(archive, destinationFolder, error, none);
}

std::string __ZLVZip::getZipFileContents(zip* archive, uint64_t index, std::string& error) {
    zip_stat_t stat;
    if (!zipStatEntry(archive, index, stat)) {
        error = "Failed to stat file within zipped archive";
        return {};
    }
    const std::string name = stat.name;
    // The loop below counts on this size for its end and the string's memory is reserved from it,
    // so it must be known and bounded first.
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kMaximumEntrySize) {
        error = "Failed to read from zip file " + name + ": its size is unknown or too large";
        ZLV_LOG_WARNING("Zip Error: %s", error.c_str());
        return {};
    }
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        error = "Failed to open zip file " + name + ": " + zipLastErrorText(archive);
        ZLV_LOG_WARNING("Zip Error: %s", error.c_str());
        return {};
    }
    std::string content;
    content.reserve(static_cast<size_t>(stat.size));
    char chunk[kZipReadChunkSize];
    // An entry of 2500 bytes is read as 1024, 1024 and 452; an empty one skips the loop.
    while (content.size() < stat.size) {
        const zip_uint64_t wanted = std::min<zip_uint64_t>(kZipReadChunkSize, stat.size - content.size());
        const zip_int64_t read = zip_fread(file, chunk, wanted);
        if (read <= 0) {
            // A failed read, or data that ends before the stated size: stop rather than wait.
            error = "Failed to read from zip file " + name + ": " +
                    (read < 0 ? zipFileErrorText(file) : std::string("its data ends before its stated size"));
            ZLV_LOG_WARNING("Zip Error: %s", error.c_str());
            zip_fclose(file);
            // The part read so far is dropped: callers get the full content or none.
            return {};
        }
        content.append(chunk, static_cast<size_t>(read));
    }
    // One more read meets the end of the data, where libzip checks the entry's CRC.
    const zip_int64_t beyond = zip_fread(file, chunk, 1);
    // Zero is the expected end, for an empty entry too. A negative result is a failed read or
    // check, a positive one a surplus byte, and both discard content that already has the stated
    // length.
    if (beyond != 0) {
        error =
            "Failed to read from zip file " + name + ": " +
            (beyond < 0 ? zipFileErrorText(file) : std::string("its data goes on beyond its stated size"));
        ZLV_LOG_WARNING("Zip Error: %s", error.c_str());
        zip_fclose(file);
        return {};
    }
    zip_fclose(file);
    return content;
}
