#pragma once

#include <memory>
#include <string>

#include "ar/view/ZLVARObjectFileType.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// The scene node a file object is made of: the node `nodeName` of the scene file `name` (without its
// extension) of type `type`, loaded through the scene manager. Immutable.
class ZLVARObjectFileConfiguration {
public:
    // "type" ("dae" or "scn"), "name" and "nodeName" are required words. A name or node name with "/" or
    // ".." is refused with a warning: nothing the file says may reach outside the scene folder.
    static std::shared_ptr<ZLVARObjectFileConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    ZLVARObjectFileType type() const { return _type; }
    const std::string& name() const { return _name; }
    const std::string& nodeName() const { return _nodeName; }

private:
    ZLVARObjectFileConfiguration(ZLVARObjectFileType type, std::string name, std::string nodeName);

    const ZLVARObjectFileType _type;
    const std::string _name;
    const std::string _nodeName;
};
