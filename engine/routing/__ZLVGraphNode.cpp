#include "engine/routing/__ZLVGraphNode.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGraphNodeVersionWord = ZLV::versionWord("__ZLVGraphNode", 6);
[[maybe_unused]] const bool kGraphNodeRegistered =
    ZLV::registerSerializedType<__ZLVGraphNode, __ZLVFeature, __ZLVLocationAware>(
        __ZLVSerializedType::GraphNode);

// Display names of the portal types, by the letters of the type code in lower case.
const std::unordered_map<std::string, std::string>& graphNodePortalNames() {
    static const std::unordered_map<std::string, std::string> names = {
        {"lift", "Elevator"},
        {"servicelift", "Elevator"},
        {"skewedlift", "Elevator"},
        {"serviceelevator", "Elevator"},
        {"skewedelevator", "Elevator"},
        {"rotationalstairs", "Stairs"},
        {"angularstairs", "Stairs"},
        {"servicestairs", "Stairs"},
        {"travelator", "Moving Walkway"},
        {"movingband", "Moving Walkway"},
        {"interbuildingportal", "Inter-Building Portal"},
        {"interfacilityportal", "Inter-Building Portal"},
    };
    return names;
}

} // namespace

bool __ZLVGraphNode::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kGraphNodeVersionWord);
    return record.begin() && record.base(__ZLVFeature::serialization(operation, stream)) && record.end();
}

std::string __ZLVGraphNode::getUserFriendlyPortalString(const std::string& typeCode) {
    const std::string type = __ZLVStringHelper::replaceAll(typeCode, "-node", "");
    std::string key;
    try {
        key = __ZLVStringHelper::normalizeToLetters(type);
    } catch (const std::range_error&) {
        // Not UTF-8: no table entry can match.
    }
    const auto& names = graphNodePortalNames();
    const auto found = names.find(key);
    if (found != names.end()) {
        return found->second;
    }
    return __ZLVStringHelper::capitalizeWords(__ZLVStringHelper::replaceAll(type, "-", " "));
}
