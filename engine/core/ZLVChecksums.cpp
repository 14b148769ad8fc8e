#include "engine/core/ZLVChecksums.h"

#include "engine/core/__ZLVMd5.h"

namespace ZLV {

std::string md5Hex(std::string_view text) {
    __ZLVMd5 md5;
    md5.update(text);
    return __ZLVMd5::toHexString(md5.finalize());
}

std::string toHexString(std::string_view bytes, std::string_view separator) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    if (bytes.empty()) {
        return out;
    }
    out.reserve(bytes.size() * 2 + (bytes.size() - 1) * separator.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out.append(separator);
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0F]);
    }
    return out;
}

} // namespace ZLV
