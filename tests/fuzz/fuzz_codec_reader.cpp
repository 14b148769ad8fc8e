// Feeds arbitrary codecs documents to the codecs reader. Whatever it collects must fit the beacon
// payload when the document was accepted, and every codec must decode and encode a payload without
// reading or writing past it.
#include "ContentFuzzInput.h"
#include "engine/content/json/__ZLVJsonToCodecConverter.h"
#include "engine/input/ZLVBeaconPayload.h"
#include "engine/input/__ZLVBeaconCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    contentFuzzQuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ContentFuzzInput input(data, size);
    __ZLVJsonToCodecConverter converter;
    const bool ok = converter.convertJson(input.text, input.siteId);
    const std::string payload(ZLV::kBeaconPayloadSize, '\x5a');
    for (const auto& codec : converter.getCodecs()) {
        if (!codec) {
            std::abort();
        }
        const auto bitField = std::dynamic_pointer_cast<__ZLVBeaconCodec>(codec);
        if (!bitField) {
            continue;
        }
        if (ok && (!bitField->fitsPayload() || !bitField->isValid())) {
            std::abort();
        }
        if (bitField->fitsPayload()) {
            const auto values = bitField->decode(payload);
            if (bitField->encode(values, ZLV::kBeaconPayloadSize).size() != ZLV::kBeaconPayloadSize) {
                std::abort();
            }
        }
    }
    return 0;
}
