/*
 * Reads which node of which scene file an object is made of, and yields nothing unless all three
 * words are present and both names are plain.
 */
#include "ar/view/ZLVARObjectFileConfiguration.h"

#include <utility>

#include "ar/view/ZLVARPropertyListFields.h"
#include "engine/core/__ZLVLogger.h"

ZLVARObjectFileConfiguration::ZLVARObjectFileConfiguration(ZLVARObjectFileType type, std::string name,
                                                           std::string nodeName)
    : _type(type), _name(std::move(name)), _nodeName(std::move(nodeName)) {}

std::shared_ptr<ZLVARObjectFileConfiguration>
ZLVARObjectFileConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    using Fields = ZLVARPropertyListFields;
    // An extension outside the ZLVARObjectFileType table gives no type, so the object is dropped
    // just as for a missing word, without a warning.
    const auto type = Fields::enumeration<ZLVARObjectFileType>(dictionary, "type");
    const std::string* name = Fields::word(dictionary, "name");
    const std::string* nodeName = Fields::word(dictionary, "nodeName");
    if (!type || !name || !nodeName) {
        return nullptr;
    }
    // Checked before the object exists, so an instance made here holds only names that passed.
    if (!Fields::isPlainName(*name) || !Fields::isPlainName(*nodeName)) {
        ZLV_LOG_WARNING("Dropping AR path object <%s> of scene <%s>: not a plain name", nodeName->c_str(),
                        name->c_str());
        return nullptr;
    }
    return std::shared_ptr<ZLVARObjectFileConfiguration>(
        new ZLVARObjectFileConfiguration(*type, *name, *nodeName));
}
