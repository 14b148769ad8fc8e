/*
 * Turns a JSON text, or an already parsed piece of one, into a map style, a predicate or an
 * expression, and refuses the whole input on the first fault. Each public function makes its own
 * reader, whose methods call downwards: a style reads its sources, then its layers, and a layer
 * reads its filter and property values. A method that meets a fault records a message in the
 * reader's shared error text and returns an empty result, which its callers pass up. A layer puts
 * its id in front of a message from its filter or properties. The caller's error text is written
 * on failure alone.
 */
#include "platform/map/ZLVMapStyleDocument.h"

#include "platform/map/ZLVMapGeoJson.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapVectorTileSource.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <utility>

namespace {

using StyleOperator = ZLVMapPredicate::Operator;

// The comparison operators a document may use. The reader matches a document's text against
// operatorText of these entries, so an operator missing from this table is refused as unknown.
constexpr std::array<StyleOperator, 6> kStyleDocumentOperators = {
    StyleOperator::equalTo,           StyleOperator::notEqualTo,  StyleOperator::lessThan,
    StyleOperator::lessThanOrEqualTo, StyleOperator::greaterThan, StyleOperator::greaterThanOrEqualTo};

// Reads one document; the first fault is kept in `error`.
class StyleDocumentReader {
public:
    std::string error;

    std::shared_ptr<ZLVMapStyle> style(const nlohmann::json& json);
    std::optional<ZLVMapPredicate> predicate(const nlohmann::json& json, int depth);
    std::optional<ZLVMapExpression> expression(const nlohmann::json& json);

private:
    // Records the message unless one is already there, so a later failure cannot hide the first
    // cause. T() is the empty result of the calling method: nullopt for an optional, null for a
    // shared pointer.
    template <typename T> T fail(const std::string& message) {
        if (error.empty()) {
            error = message;
        }
        return T();
    }
    // The text member `name` of an object: nullopt (a fault) when missing and required, or not a text.
    std::optional<std::string> text(const nlohmann::json& object, const char* name, bool required);
    std::shared_ptr<ZLVMapSource> source(const nlohmann::json& json);
    std::shared_ptr<ZLVMapStyleLayer> layer(const nlohmann::json& json);
};

std::optional<std::string> StyleDocumentReader::text(const nlohmann::json& object, const char* name,
                                                     bool required) {
    const auto found = object.find(name);
    // A missing optional member gives an empty string, not nullopt, so callers can treat nullopt
    // as a fault whether or not the member is required.
    if (found == object.end()) {
        return required ? fail<std::optional<std::string>>(std::string("missing \"") + name + "\"")
                        : std::optional<std::string>(std::string());
    }
    if (!found->is_string()) {
        return fail<std::optional<std::string>>(std::string("\"") + name + "\" is not a text");
    }
    return found->get<std::string>();
}

// Builds a predicate from the inside out: "and", "or" and "not" call this method again for their
// operands, and any other object is read as a comparison. Each nullopt it returns leaves a message
// in the error text, which layer() relies on when it adds its prefix.
std::optional<ZLVMapPredicate> StyleDocumentReader::predicate(const nlohmann::json& json, int depth) {
    using Result = std::optional<ZLVMapPredicate>;
    // The root has depth 0, so an operand at depth 32 still passes and one at depth 33 is refused.
    // Testing this before anything else bounds the recursion, and with it the stack, whatever the
    // document holds.
    if (depth > ZLVMapStyleDocument::kMaximumPredicateDepth) {
        return fail<Result>("a predicate nests too deep");
    }
    if (!json.is_object() || json.size() == 0) {
        return fail<Result>("a predicate is not an object");
    }
    for (const char* compound : {"and", "or"}) {
        const auto found = json.find(compound);
        if (found == json.end()) {
            continue;
        }
        // The size test refuses mixed forms such as {"and": [...], "key": "a"}, where the second
        // member would otherwise be ignored silently. An empty array passes and gives a compound
        // without operands.
        if (json.size() != 1 || !found->is_array()) {
            return fail<Result>(std::string("an \"") + compound + "\" predicate is not an array alone");
        }
        std::vector<ZLVMapPredicate> subpredicates;
        for (const auto& item : *found) {
            auto subpredicate = predicate(item, depth + 1);
            if (!subpredicate) {
                return std::nullopt;
            }
            subpredicates.push_back(std::move(*subpredicate));
        }
        // The loop variable is a char pointer, so it is compared through std::string to make the
        // characters count and not the address.
        return compound == std::string("and") ? ZLVMapPredicate::andPredicate(std::move(subpredicates))
                                              : ZLVMapPredicate::orPredicate(std::move(subpredicates));
    }
    if (const auto found = json.find("not"); found != json.end()) {
        if (json.size() != 1) {
            return fail<Result>("a \"not\" predicate has other members");
        }
        // The operand's type needs no test here, since the recursive call refuses whatever is not
        // a non-empty object.
        auto subpredicate = predicate(*found, depth + 1);
        return subpredicate ? Result(ZLVMapPredicate::notPredicate(std::move(*subpredicate))) : std::nullopt;
    }
    // Both texts are read before either is tested. If both are missing, the message names "key",
    // because the first fault is the one kept.
    const auto key = text(json, "key", true);
    const auto op = text(json, "op", true);
    const auto value = json.find("value");
    if (!key || !op) {
        return std::nullopt;
    }
    // Once key, op and value are all found, a size of 3 proves that there is no further member. A
    // value of null passes, because find returns its entry and not end().
    if (key->empty() || value == json.end() || json.size() != 3) {
        return fail<Result>("a comparison is not {\"key\", \"op\", \"value\"} with a key");
    }
    for (StyleOperator candidate : kStyleDocumentOperators) {
        if (*op == ZLVMapPredicate::operatorText(candidate)) {
            auto constant = ZLVMapGeoJson::valueFromJson(*value);
            if (!constant) {
                return fail<Result>("a comparison's value nests too deep");
            }
            return ZLVMapPredicate::comparison(*key, candidate, std::move(*constant));
        }
    }
    return fail<Result>("unknown comparison operator \"" + *op + "\"");
}

std::optional<ZLVMapExpression> StyleDocumentReader::expression(const nlohmann::json& json) {
    using Result = std::optional<ZLVMapExpression>;
    // An object is always taken as an attribute reference, so a constant cannot be an object at
    // this level: {"key": "width"} reads width, {"a": 1} is a fault, and [1, 2] goes on to the
    // constant conversion below.
    if (json.is_object()) {
        const auto key = json.find("key");
        if (json.size() != 1 || key == json.end() || !key->is_string() || key->get<std::string>().empty()) {
            return fail<Result>("a property object is not {\"key\": name}");
        }
        return ZLVMapExpression::keyPath(key->get<std::string>());
    }
    auto constant = ZLVMapGeoJson::valueFromJson(json);
    if (!constant) {
        return fail<Result>("a property's value nests too deep");
    }
    return ZLVMapExpression::constant(std::move(*constant));
}

std::shared_ptr<ZLVMapSource> StyleDocumentReader::source(const nlohmann::json& json) {
    using Result = std::shared_ptr<ZLVMapSource>;
    if (!json.is_object()) {
        return fail<Result>("a source is not an object");
    }
    const auto identifier = text(json, "id", true);
    const auto type = text(json, "type", true);
    if (!identifier || !type) {
        return nullptr;
    }
    // Tested before the type, because the later messages use the id to say which source is at
    // fault.
    if (identifier->empty()) {
        return fail<Result>("a source has an empty id");
    }
    if (*type == "vector") {
        const auto address = text(json, "url", true);
        return address ? std::make_shared<ZLVMapVectorTileSource>(*identifier, *address) : nullptr;
    }
    if (*type != "shape") {
        return fail<Result>("source " + *identifier + " has the unknown type \"" + *type + "\"");
    }
    const auto data = json.find("data");
    // Leaving out "data" is no fault for a shape source: it is then made from its id alone.
    if (data == json.end()) {
        return std::make_shared<ZLVMapShapeSource>(*identifier);
    }
    std::string geoJsonError;
    // The converter writes to a local string so that the source's id can be put in front before
    // the message is recorded.
    auto shape = ZLVMapGeoJson::fromJson(*data, &geoJsonError);
    if (!shape) {
        return fail<Result>("source " + *identifier + ": " + geoJsonError);
    }
    return std::make_shared<ZLVMapShapeSource>(*identifier, std::move(shape));
}

std::shared_ptr<ZLVMapStyleLayer> StyleDocumentReader::layer(const nlohmann::json& json) {
    using Result = std::shared_ptr<ZLVMapStyleLayer>;
    if (!json.is_object()) {
        return fail<Result>("a layer is not an object");
    }
    const auto identifier = text(json, "id", true);
    const auto type = text(json, "type", true);
    const auto source = text(json, "source", true);
    // Absent gives an empty string, which is what a layer of a shape source has. Nullopt here
    // still means a member that is present but not a text.
    const auto sourceLayer = text(json, "sourceLayer", false);
    if (!identifier || !type || !source || !sourceLayer) {
        return nullptr;
    }
    // A layer's kind is fixed at construction, so the type has to be resolved before the layer can
    // be made.
    const auto kind = ZLVMapStyleLayer::kindNamed(*type);
    if (identifier->empty() || !kind) {
        return fail<Result>("layer " + *identifier + " has no id or an unknown type \"" + *type + "\"");
    }
    // The layer is in no style yet, so the setters below have nobody to notify. Its source id is
    // not looked up among the style's sources; symbol placement simply finds no candidates for a
    // layer whose source is absent.
    auto layer = std::make_shared<ZLVMapStyleLayer>(*identifier, *kind, *source);
    layer->setSourceLayerIdentifier(*sourceLayer);
    if (const auto visible = json.find("visible"); visible != json.end()) {
        if (!visible->is_boolean()) {
            return fail<Result>("layer " + *identifier + ": \"visible\" is not a boolean");
        }
        layer->setVisible(visible->get<bool>());
    }
    for (const char* name : {"minZoom", "maxZoom"}) {
        const auto found = json.find(name);
        if (found == json.end()) {
            continue;
        }
        // A limit has to be finite. A layer without one leaves the member out and keeps the
        // infinite default from its constructor.
        if (!found->is_number() || !std::isfinite(found->get<double>())) {
            return fail<Result>("layer " + *identifier + ": \"" + name + "\" is not a number");
        }
        if (name == std::string("minZoom")) {
            layer->setMinimumZoomLevel(found->get<double>());
        } else {
            layer->setMaximumZoomLevel(found->get<double>());
        }
    }
    if (const auto filter = json.find("filter"); filter != json.end()) {
        // The new variable has the method's name and hides it within its own initializer, hence
        // this->. Depth starts again at 0 for each layer's filter.
        auto predicate = this->predicate(*filter, 0);
        if (!predicate) {
            // Assigned directly, because fail() would keep the nested message and drop the prefix.
            // A filter without "op" in layer roads gives: layer roads: missing "op".
            error = "layer " + *identifier + ": " + error;
            return nullptr;
        }
        layer->setPredicate(std::move(*predicate));
    }
    if (const auto properties = json.find("properties"); properties != json.end()) {
        if (!properties->is_object()) {
            return fail<Result>("layer " + *identifier + ": \"properties\" is not an object");
        }
        // Property names are not compared with a list, so a misspelt name is stored like any
        // other; only the value can cause a fault.
        for (const auto& [name, value] : properties->items()) {
            auto expression = this->expression(value);
            if (!expression) {
                error = "layer " + *identifier + " property " + name + ": " + error;
                return nullptr;
            }
            layer->setProperty(name, std::move(*expression));
        }
    }
    return layer;
}

std::shared_ptr<ZLVMapStyle> StyleDocumentReader::style(const nlohmann::json& json) {
    using Result = std::shared_ptr<ZLVMapStyle>;
    if (!json.is_object()) {
        return fail<Result>("the style is not a JSON object");
    }
    const auto version = json.find("zelvorStyle");
    // The integer test refuses 1.0 and "1". Reading into 64 bits keeps large numbers apart from
    // the real version: 4294967297 would become 1 in a 32-bit int.
    if (version == json.end() || !version->is_number_integer() ||
        version->get<int64_t>() != ZLVMapStyleDocument::kFormatVersion) {
        return fail<Result>("the style is not of version " +
                            std::to_string(ZLVMapStyleDocument::kFormatVersion));
    }
    const auto name = text(json, "name", false);
    if (!name) {
        return nullptr;
    }
    // Filled step by step below. A fault on the way returns null, so a caller does not receive a
    // half-filled style.
    auto style = ZLVMapStyle::create(*name);
    const auto sources = json.find("sources");
    // Absent "sources" or "layers" leave the style without any, but a null member is present and
    // not an array, so it is refused.
    if (sources != json.end()) {
        if (!sources->is_array()) {
            return fail<Result>("\"sources\" is not an array");
        }
        for (const auto& item : *sources) {
            auto source = this->source(item);
            if (!source) {
                return nullptr;
            }
            // Checked before adding, so ids stay unique and a layer's source id can mean one
            // source only.
            if (style->sourceWithIdentifier(source->identifier())) {
                return fail<Result>("a repeated source " + source->identifier());
            }
            style->addSource(source);
        }
    }
    const auto layers = json.find("layers");
    if (layers != json.end()) {
        if (!layers->is_array()) {
            return fail<Result>("\"layers\" is not an array");
        }
        for (const auto& item : *layers) {
            auto layer = this->layer(item);
            if (!layer) {
                return nullptr;
            }
            // Layer ids are compared with those of other layers only, so a layer and a source may
            // share an id.
            if (style->layerWithIdentifier(layer->identifier())) {
                return fail<Result>("a repeated layer " + layer->identifier());
            }
            style->addLayer(layer);
        }
    }
    return style;
}

} // namespace

std::shared_ptr<ZLVMapStyle> ZLVMapStyleDocument::read(std::string_view document, std::string* error) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const auto json = nlohmann::json::parse(document, nullptr, false);
    StyleDocumentReader reader;
    // The discarded case is kept from the reader, which would report it as a style that is not a
    // JSON object and so blur bad syntax with a wrong top-level type.
    auto style = json.is_discarded() ? nullptr : reader.style(json);
    if (!style && error) {
        *error = json.is_discarded() ? "the style is not a JSON text" : reader.error;
    }
    return style;
}

std::optional<ZLVMapPredicate> ZLVMapStyleDocument::predicateFromJson(const nlohmann::json& json,
                                                                      std::string* error) {
    // A new reader starts with an empty error text, so no message from an earlier call can be kept
    // in place of this one's.
    StyleDocumentReader reader;
    auto predicate = reader.predicate(json, 0);
    if (!predicate && error) {
        *error = reader.error;
    }
    return predicate;
}

// Reads the value outside any layer, so its message carries no layer or property name.
std::optional<ZLVMapExpression> ZLVMapStyleDocument::expressionFromJson(const nlohmann::json& json,
                                                                        std::string* error) {
    StyleDocumentReader reader;
    auto expression = reader.expression(json);
    if (!expression && error) {
        *error = reader.error;
    }
    return expression;
}
