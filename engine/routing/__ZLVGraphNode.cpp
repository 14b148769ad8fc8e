/*
 * Reads a routing node's GeoJSON into two collections, an ordered list of outgoing edges and a set
 * of portal neighbours, and writes them back as JSON, text or a binary record. The base feature is
 * handled first in each direction, and the edge data is added to it. Portal attributes are not
 * copied into members: the getters look them up in the feature's properties at each call and check
 * the value's type before converting it. Portal type codes are turned into display names through a
 * table, and the inter-building test is built on those names.
 */
#include "engine/routing/__ZLVGraphNode.h"

#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGraphNodeVersionWord = ZLV::versionWord("__ZLVGraphNode", 6);

// The display names of portal types, by the letters of the type in lower case.
const std::unordered_map<std::string, std::string>& graphNodePortalNames() {
    // The keys must be lower-case letters only, because the lookup text has been through
    // normalizeToLetters; a key such as "service-lift" could not match. Types whose own words
    // already make the right name need no entry.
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

// These are display names, not type codes, so they must match what getUserFriendlyPortalString
// returns letter for letter. "Inter-Building Portal" comes from the table above; the other four
// have no entry there and come from its capitalising fallback, so "bridge-node" gives "Bridge".
// Renaming the table's text without changing this set would make the portal test fail.
const std::unordered_set<std::string>& graphNodeInterBuildingNames() {
    static const std::unordered_set<std::string> names = {"Train", "Metro", "Shuttle", "Bridge",
                                                          "Inter-Building Portal"};
    return names;
}

// A number, a boolean or nothing read from a property as a number.
bool graphNodeIsNumeric(const __ZLVValue& value) {
    const int32_t type = value.getType();
    return type == __ZLVValue::Integer || type == __ZLVValue::Real || type == __ZLVValue::Boolean;
}

// The type check comes first, so getReal is called only on a numeric value. The comparison is
// exact: 1 and true pass, while 0.5 or 2 do not.
bool graphNodeIsTrue(const __ZLVValue& value) {
    return graphNodeIsNumeric(value) && value.getReal() == 1.0;
}

// Reads one entry object of "neighbors" or "portalNeighbors"; `speed` is null for the latter.
__ZLVUuid graphNodeReadEntry(const JsonValue& entry, double* speed, const char* listName) {
    // Stays nil when the entry has no "fid" key; the callers test for that and drop the entry.
    __ZLVUuid fid;
    for (const JsonEntry* member = entry.toNode(); member; member = member->next) {
        if (__ZLVStringHelper::isContentKey(member->key, "fid")) {
            // Not inside a try, unlike the speed below: a malformed identifier ends the
            // construction of the whole node, while a malformed speed costs only that value.
            __ZLVJsonHelper::parseUuid(member->value, fid, "fid");
        } else if (speed && __ZLVStringHelper::isContentKey(member->key, "speed")) {
            try {
                __ZLVJsonHelper::parseDouble(member->value, *speed, "speed");
            } catch (const __ZLVJsonDataError&) {
                // Logged by the reader; the edge keeps its speed.
            }
        } else {
            // A "speed" key in a portal list also ends up here, because `speed` is null for that
            // list.
            ZLV_LOG_VERBOSE("Unrecognized key '%s' in %s JSON", member->key, listName);
        }
    }
    return fid;
}

// Calls `add(entry)` for each object of the array `value`; the rest is logged and skipped.
template <class Add> void graphNodeReadList(const JsonValue& value, const char* listName, Add add) {
    // A list of the wrong type leaves the node's collection empty but does not stop the node from
    // being built.
    if (value.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("%s is not a JSON array", listName);
        return;
    }
    for (const JsonEntry* element = value.toNode(); element; element = element->next) {
        // Only the bad item is lost; the loop goes on with the rest of the array.
        if (element->value.getTag() != JSON_OBJECT) {
            ZLV_LOG_WARNING("%s item is not a JSON object", listName);
            continue;
        }
        add(element->value);
    }
}

} // namespace

// The base constructor has already read the same object as a feature; this second pass over its
// members picks out only "properties", for the two lists.
__ZLVGraphNode::__ZLVGraphNode(const JsonValue& value) : __ZLVFeature(value) {
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (__ZLVStringHelper::isContentKey(member->key, "properties")) {
            parseGraphProperties(member->value);
        }
    }
    validatePropertyUuidOptional("portalGroupId", true);
}

void __ZLVGraphNode::parseGraphProperties(const JsonValue& value) {
    // Stricter than for the lists inside it: properties that are not an object throw, where a
    // malformed list is only logged.
    if (value.getTag() != JSON_OBJECT) {
        throw __ZLVJsonDataError("Not a JSON object, cannot parse graph node properties");
    }
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (__ZLVStringHelper::isContentKey(member->key, "neighbors")) {
            graphNodeReadList(member->value, "neighbors", [this](const JsonValue& entry) {
                // Set anew for each entry, so an edge without a "speed" key gets 1.0 and not the
                // speed of the entry before it.
                double speed = 1.0;
                const __ZLVUuid fid = graphNodeReadEntry(entry, &speed, "neighbors");
                const __ZLVGraphNeighbor neighbor(fid, speed);
                if (neighbor.isValid()) {
                    // Edges keep the order of the content and are not checked for duplicates: two
                    // entries with the same "fid" give two edges.
                    _neighbors.push_back(neighbor);
                } else {
                    ZLV_LOG_WARNING("Graph node neighbor is invalid, won't add");
                }
            });
        } else if (__ZLVStringHelper::isContentKey(member->key, "portalNeighbors")) {
            graphNodeReadList(member->value, "portalNeighbors", [this](const JsonValue& entry) {
                const __ZLVUuid fid = graphNodeReadEntry(entry, nullptr, "portalNeighbors");
                if (fid.isValid()) {
                    _portalNeighbors.insert(fid);
                } else {
                    ZLV_LOG_WARNING("Portal neighbor is invalid, won't add");
                }
            });
        }
    }
}

// A value of another type counts as no identifier. The nil result then makes isPortalType false,
// which also decides whether toJson writes the portal neighbours.
__ZLVUuid __ZLVGraphNode::getPortalGroupId() const {
    const __ZLVValue value = getProperty("portalGroupId");
    return value.getType() == __ZLVValue::Uuid ? value.getUuid() : __ZLVUuid();
}

double __ZLVGraphNode::getTravelTime() const {
    const __ZLVValue value = getProperty("travelTime");
    // Booleans count as numbers here too, so a stored true gives 1.0.
    return graphNodeIsNumeric(value) ? value.getReal() : ZLV::kUnsetReal;
}

bool __ZLVGraphNode::isAccessible() const {
    return graphNodeIsTrue(getProperty("isAccessible"));
}

bool __ZLVGraphNode::isComfortable() const {
    return graphNodeIsTrue(getProperty("isComfortable"));
}

bool __ZLVGraphNode::isInterBuildingPortal() const {
    return isInterBuildingPortalType(getTypeCode());
}

// Going through the display name makes each spelling of a type give the same answer:
// "inter-facility-portal" becomes "Inter-Building Portal" and passes, "service-lift-node" becomes
// "Elevator" and does not.
bool __ZLVGraphNode::isInterBuildingPortalType(const std::string& typeCode) {
    return graphNodeInterBuildingNames().count(getUserFriendlyPortalString(typeCode)) != 0;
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
    // Built from `type` and not from `key`, which has lost its separators: "border-control"
    // becomes "border control" and then "Border Control".
    return __ZLVStringHelper::capitalizeWords(__ZLVStringHelper::replaceAll(type, "-", " "));
}

nlohmann::json __ZLVGraphNode::toJson() const {
    nlohmann::json json = __ZLVFeature::toJson();
    nlohmann::json neighbors = nlohmann::json::array();
    for (const auto& neighbor : _neighbors) {
        // The list holds only pairs that start with a string, so the JSON library builds an object
        // from it and not a nested array.
        neighbors.push_back({{"fid", neighbor.getFid().toString()}, {"speed", neighbor.getSpeed()}});
    }
    // Replaces a "neighbors" value the base may have written, so the output follows the parsed
    // edges; entries dropped while reading do not come back.
    json["properties"]["neighbors"] = std::move(neighbors);
    // Portal neighbours held by a node without a portal group are left out here, though
    // serialization and toString still include them.
    if (isPortalType()) {
        nlohmann::json portalNeighbors = nlohmann::json::array();
        // The set has no fixed order, so equal nodes may list these entries differently.
        for (const auto& fid : _portalNeighbors) {
            portalNeighbors.push_back({{"fid", fid.toString()}});
        }
        json["properties"]["portalNeighbors"] = std::move(portalNeighbors);
    }
    return json;
}

std::string __ZLVGraphNode::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVGraphNode: neighbors=[";
    for (size_t i = 0; i < _neighbors.size(); ++i) {
        stream << (i ? ", " : "") << _neighbors[i].toString();
    }
    stream << "], portalNeighbors=[";
    bool first = true;
    for (const auto& fid : _portalNeighbors) {
        stream << (first ? "" : ", ") << fid.toString();
        first = false;
    }
    stream << "],  / " << __ZLVFeature::toString() << "}";
    return stream.str();
}

bool __ZLVGraphNode::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kGraphNodeVersionWord);
    // The chain stops at the first step that fails, and later fields are then not touched. The
    // order of the steps is the layout of the stored record, and the same chain serves each
    // operation, so moving a field changes what can be read back.
    return record.begin() && record.base(__ZLVFeature::serialization(operation, stream)) &&
           record.field("_neighbors", _neighbors) && record.field("_portalNeighbors", _portalNeighbors) &&
           record.end();
}

bool __ZLVGraphNode::operator==(const __ZLVGraphNode& other) const {
    return __ZLVFeature::operator==(other) && _neighbors == other._neighbors &&
           _portalNeighbors == other._portalNeighbors;
}
