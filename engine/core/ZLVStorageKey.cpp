#include "engine/core/ZLVStorageKey.h"

#include "engine/core/ZLVChecksums.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"

#include <botan/kdf.h>
#include <botan/system_rng.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSalt = "Zelvor storage key v1";
constexpr size_t kSecretSize = 32;

struct KeyMaterial {
    std::mutex mutex;
    std::string material;
    // The application's own material wins over the installation secret.
    bool fromApplication = false;
};

KeyMaterial& keyMaterial() {
    static KeyMaterial instance;
    return instance;
}

std::string randomBytes(size_t size) {
    std::string bytes(size, '\0');
    Botan::system_rng().randomize(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

// The secret file's bytes when it is a regular file of the right size; empty otherwise (missing,
// damaged, a link, unreadable).
std::string readSecret(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    std::string secret;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size == static_cast<off_t>(kSecretSize)) {
        secret.assign(kSecretSize, '\0');
        size_t done = 0;
        while (done < kSecretSize) {
            const ssize_t count = ::read(descriptor, secret.data() + done, kSecretSize - done);
            if (count <= 0) {
                if (count < 0 && errno == EINTR) {
                    continue;
                }
                secret.clear();
                break;
            }
            done += static_cast<size_t>(count);
        }
    }
    ::close(descriptor);
    return secret;
}

// Puts a new secret in place; a secret that another process put in place meanwhile wins over ours.
std::string createSecret(const std::string& path, bool replaceExisting) {
    const std::string secret = randomBytes(kSecretSize);
    switch (__ZLVFileHelper::placePrivateFile(path, secret, replaceExisting)) {
    case __ZLVFileHelper::PrivateFilePlacement::Placed:
        return secret;
    case __ZLVFileHelper::PrivateFilePlacement::AlreadyThere:
        return readSecret(path);
    case __ZLVFileHelper::PrivateFilePlacement::Failed:
        break;
    }
    return {};
}

// Without any material: a secret of this process, drawn once.
const std::string& processSecret() {
    static const std::string secret = [] {
        ZLV_LOG_WARNING("No storage key material available, the local cache will not outlive this run");
        return randomBytes(kSecretSize);
    }();
    return secret;
}

} // namespace

namespace ZLV {

void setStorageKeyMaterial(const std::string& material) {
    auto& state = keyMaterial();
    std::lock_guard lock(state.mutex);
    state.material = material;
    state.fromApplication = !material.empty();
}

bool useInstallationKeyMaterial(const std::string& folder) {
    auto& state = keyMaterial();
    std::lock_guard lock(state.mutex);
    if (state.fromApplication) {
        return true;
    }
    const std::string path = folder + "/" + kStorageKeyMaterialFileName;
    std::string secret = readSecret(path);
    if (secret.empty()) {
        struct stat status {};
        const bool exists = ::lstat(path.c_str(), &status) == 0;
        if (exists) {
            ZLV_LOG_WARNING("Storage key material in %s is damaged, creating a new one", folder.c_str());
        }
        secret = createSecret(path, exists);
    }
    if (secret.empty()) {
        ZLV_LOG_ERROR("Cannot read or create the storage key material in %s (%s)", folder.c_str(),
                      std::strerror(errno));
        state.material.clear();
        return false;
    }
    state.material = std::move(secret);
    return true;
}

std::string buildStorageKey(const std::string& input) {
    std::string material;
    {
        auto& state = keyMaterial();
        std::lock_guard lock(state.mutex);
        material = state.material.empty() ? processSecret() : state.material;
    }
    const std::unique_ptr<Botan::KDF> hkdf = Botan::KDF::create_or_throw("HKDF(SHA-256)");
    const Botan::secure_vector<uint8_t> key =
        hkdf->derive_key(kStorageKeySize, reinterpret_cast<const uint8_t*>(material.data()), material.size(),
                         reinterpret_cast<const uint8_t*>(kSalt), std::strlen(kSalt),
                         reinterpret_cast<const uint8_t*>(input.data()), input.size());
    return std::string(key.begin(), key.end());
}

} // namespace ZLV
