/*
 * Logs and answers none for an absent text; a present one, even if empty, goes to ZLVURL, whose
 * answer is returned unchanged.
 */
#include "api/categories/ZLVURLZelvor.h"

#include "api/ZLVLogger.h"

std::optional<ZLVURL> ZLVURLZelvor::zlv_safeInitWithString(std::optional<std::string_view> text) {
    if (!text) {
        ZLV_PUBLIC_LOG_ERROR("Exception while initialising NSURL with string '%@' - %@", "(null)",
                             "nil string parameter");
        return std::nullopt;
    }
    return ZLVURL::URLWithString(*text);
}
