/*
 * Checks how storage keys are derived from secret material and where that material comes from.
 * Expected keys are computed separately through OpenSSL and compared byte for byte. Material set
 * by the application takes precedence; otherwise a secret file in the given folder is created or
 * reused. The material outlives a single test, so the fixture resets it on teardown.
 */
#include "engine/core/ZLVStorageKey.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// HKDF-SHA-256 as OpenSSL computes it, an implementation independent of the engine's.
std::string opensslHkdf(const std::string& material, const std::string& salt, const std::string& info) {
    std::string key(32, '\0');
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    // Passed as the buffer size and overwritten with the number of bytes derived.
    size_t length = key.size();
    // The chain stops at the first failing step, so a null context never reaches the later calls.
    const bool ok =
        context && EVP_PKEY_derive_init(context) > 0 && EVP_PKEY_CTX_set_hkdf_md(context, EVP_sha256()) > 0 &&
        EVP_PKEY_CTX_set1_hkdf_salt(context, reinterpret_cast<const unsigned char*>(salt.data()),
                                    static_cast<int>(salt.size())) > 0 &&
        EVP_PKEY_CTX_set1_hkdf_key(context, reinterpret_cast<const unsigned char*>(material.data()),
                                   static_cast<int>(material.size())) > 0 &&
        EVP_PKEY_CTX_add1_hkdf_info(context, reinterpret_cast<const unsigned char*>(info.data()),
                                    static_cast<int>(info.size())) > 0 &&
        EVP_PKEY_derive(context, reinterpret_cast<unsigned char*>(key.data()), &length) > 0;
    EVP_PKEY_CTX_free(context);
    // A failure gives an empty string, which cannot match a full-length key.
    return ok ? key : std::string();
}

std::string readFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    // A file that cannot be opened reads as empty, so the size checks catch it.
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

class StorageKeyTest : public ::testing::Test {
protected:
    // Runs after each test, before folder and log are destroyed, so material such as "own" does
    // not carry over into the next test.
    ~StorageKeyTest() override { ZLV::setStorageKeyMaterial(""); }

    std::string secretPath() const { return folder.file(ZLV::kStorageKeyMaterialFileName); }

    TempFolder folder;
    LogCapture log;
};

TEST_F(StorageKeyTest, KeysAreHkdfOfTheMaterialWithTheFixedSaltAndTheInputAsInfo) {
    const std::string material = "an application's own secret";
    ZLV::setStorageKeyMaterial(material);
    // The explicit length 2 keeps the input with a leading NUL byte whole; built from the bare
    // literal it would be empty.
    for (const std::string& input : std::vector<std::string>{"", "tenant-a", "T_1", std::string("\0x", 2)}) {
        const std::string key = ZLV::buildStorageKey(input);
        EXPECT_EQ(key.size(), ZLV::kStorageKeySize);
        EXPECT_EQ(key, opensslHkdf(material, "Zelvor storage key v1", input)) << input;
    }
    EXPECT_NE(ZLV::buildStorageKey("a"), ZLV::buildStorageKey("b"));
}

TEST_F(StorageKeyTest, TheInstallationSecretIsCreatedOnceForItsOwnerAndReused) {
    ASSERT_TRUE(ZLV::useInstallationKeyMaterial(folder.path()));
    const std::string secret = readFile(secretPath());
    ASSERT_EQ(secret.size(), 32u);
    struct stat status {};
    ASSERT_EQ(::stat(secretPath().c_str(), &status), 0);
    // The mask drops the file type bits, leaving read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::string key = ZLV::buildStorageKey("tenant-a");
    EXPECT_EQ(key, opensslHkdf(secret, "Zelvor storage key v1", "tenant-a"));

    // A later start (another folder in between) finds the same secret and so the same key.
    TempFolder other;
    ASSERT_TRUE(ZLV::useInstallationKeyMaterial(other.path()));
    // Each folder has its own secret, so switching folders changes the key for the same input.
    EXPECT_NE(ZLV::buildStorageKey("tenant-a"), key);
    ASSERT_TRUE(ZLV::useInstallationKeyMaterial(folder.path()));
    EXPECT_EQ(ZLV::buildStorageKey("tenant-a"), key);
    EXPECT_EQ(readFile(secretPath()), secret);
    // The secret must not appear in any captured log line.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(secret), std::string::npos);
    }
}

TEST_F(StorageKeyTest, ADamagedSecretIsReplaced) {
    // The temporary stream closes at the end of this statement, so the 5 bytes are on disk before
    // the next call looks for a 32-byte secret.
    std::ofstream(secretPath()) << "short";
    ASSERT_TRUE(ZLV::useInstallationKeyMaterial(folder.path()));
    EXPECT_EQ(readFile(secretPath()).size(), 32u);
    EXPECT_TRUE(log.contains("is damaged, creating a new one"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(StorageKeyTest, TheApplicationsMaterialWinsOverTheInstallationSecret) {
    ZLV::setStorageKeyMaterial("own");
    ASSERT_TRUE(ZLV::useInstallationKeyMaterial(folder.path()));
    // With the application's material in place, the call succeeds without writing a secret file.
    EXPECT_FALSE(std::filesystem::exists(secretPath()));
    EXPECT_EQ(ZLV::buildStorageKey("x"), opensslHkdf("own", "Zelvor storage key v1", "x"));
}

TEST_F(StorageKeyTest, WithoutAUsableFolderTheKeysHoldForThisRunOnly) {
    ASSERT_FALSE(ZLV::useInstallationKeyMaterial(folder.file("missing/folder")));
    const std::string key = ZLV::buildStorageKey("x");
    EXPECT_EQ(key.size(), ZLV::kStorageKeySize);
    // The fallback material has to be kept between calls; fresh material for each call would give
    // two different keys here.
    EXPECT_EQ(ZLV::buildStorageKey("x"), key);
}

} // namespace
