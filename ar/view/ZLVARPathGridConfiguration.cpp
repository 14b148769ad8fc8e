/*
 * Reads the three grid numbers and keeps zero or negative ones as they are: 1 replaces only an
 * absent value, and ZLVARPathLayerConfiguration later rejects spacings that are not positive.
 */
#include "ar/view/ZLVARPathGridConfiguration.h"

#include "ar/view/ZLVARPropertyListFields.h"

std::shared_ptr<ZLVARPathGridConfiguration>
ZLVARPathGridConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    using Fields = ZLVARPropertyListFields;
    return std::shared_ptr<ZLVARPathGridConfiguration>(
        new ZLVARPathGridConfiguration(Fields::integer(dictionary, "xSpacing").value_or(1),
                                       Fields::integer(dictionary, "zSpacing").value_or(1),
                                       Fields::integer(dictionary, "zStep").value_or(1)));
}
