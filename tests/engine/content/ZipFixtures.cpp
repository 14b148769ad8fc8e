#include "ZipFixtures.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace ZipFixtures {

std::string signatureOf(const std::string& archiveFileName, const Entries& entries, int passes) {
    std::map<std::string, std::string> signedEntries;
    for (const auto& [name, content] : entries) {
        const size_t dot = name.rfind('.');
        if (name.substr(dot == std::string::npos ? 0 : dot + 1) == "json") {
            signedEntries[name] = content;
        }
    }
    auto md5 = Botan::HashFunction::create_or_throw("MD5");
    md5->update(archiveFileName);
    for (int pass = 0; pass < passes; ++pass) {
        for (const auto& [name, content] : signedEntries) {
            md5->update(name);
            md5->update(content);
            md5->update(name);
        }
    }
    return Botan::hex_encode(md5->final(), false);
}

bool writeArchive(const std::string& path, const Entries& entries) {
    int errorCode = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (archive == nullptr) {
        return false;
    }
    bool ok = true;
    for (const auto& [name, content] : entries) {
        if (!name.empty() && name.back() == '/') {
            ok = ok && zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
            continue;
        }
        // libzip frees the copy once the archive is written.
        void* copy = std::malloc(std::max<size_t>(content.size(), 1));
        std::memcpy(copy, content.data(), content.size());
        zip_source_t* source = zip_source_buffer(archive, copy, content.size(), 1);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            ok = false;
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return ok;
}

bool writeSignedArchive(const std::string& path, const Entries& entries) {
    const std::string fileName = path.substr(path.rfind('/') + 1);
    Entries withSignature = entries;
    withSignature.emplace_back("signature.txt", signatureOf(fileName, entries));
    return writeArchive(path, withSignature);
}

std::string readFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

namespace {

uint32_t zipFixtureWord(const std::string& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    }
    return value;
}

void zipFixtureSetWord(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

bool forgeStatedSize(const std::string& path, const std::string& name, uint32_t statedSize) {
    std::string bytes = readFile(path);
    bool forged = false;
    // Central directory headers ("PK\1\2"): uncompressed size at 24, name length at 28, name at 46.
    // Local headers ("PK\3\4"): uncompressed size at 22, name length at 26, name at 30.
    for (size_t at = 0; at + 46 <= bytes.size(); ++at) {
        if (bytes.compare(at, 4, "PK\1\2") == 0 && zipFixtureWord(bytes, at + 28, 2) == name.size() &&
            bytes.compare(at + 46, name.size(), name) == 0) {
            zipFixtureSetWord(bytes, at + 24, statedSize);
            forged = true;
        } else if (bytes.compare(at, 4, "PK\3\4") == 0 && zipFixtureWord(bytes, at + 26, 2) == name.size() &&
                   bytes.compare(at + 30, name.size(), name) == 0) {
            zipFixtureSetWord(bytes, at + 22, statedSize);
        }
    }
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << bytes;
    return forged && static_cast<bool>(stream);
}

} // namespace ZipFixtures
