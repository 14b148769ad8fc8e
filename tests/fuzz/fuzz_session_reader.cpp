// Feeds arbitrary login responses to the user session reader. An accepted response leaves a session
// with a token, made for the device that was set.
#include "ContentFuzzInput.h"
#include "engine/content/json/__ZLVJsonToUserSessionConverter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    contentFuzzQuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ContentFuzzInput input(data, size);
    __ZLVJsonToUserSessionConverter converter;
    converter.setDeviceIdentifier("fuzz-device");
    const bool ok = converter.convertJson(input.text, input.siteId);
    const auto session = converter.getUserSession();
    if (ok && (session.getJwtToken().empty() || session.getDeviceIdentifier() != "fuzz-device")) {
        std::abort();
    }
    return 0;
}
