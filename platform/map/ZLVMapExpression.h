#pragma once

#include "platform/map/ZLVMapAttributeValue.h"

#include <string>

// The value of a style layer's property: a constant, or the attribute of each feature under a key path
// (the label of a symbol read from "name", a circle's radius from "circleRadius"). Colours are texts
// "#RRGGBB" or "#RRGGBBAA" in hexadecimal. Immutable.
class ZLVMapExpression {
public:
    enum class Kind { constant, keyPath };

    static ZLVMapExpression constant(ZLVMapAttributeValue value);
    static ZLVMapExpression keyPath(std::string keyPath);

    Kind kind() const { return _kind; }
    // The constant; null for a key path.
    const ZLVMapAttributeValue& constantValue() const { return _constant; }
    // The key path; empty for a constant.
    const std::string& keyPathValue() const { return _keyPath; }

    // The value for a feature with these attributes: the constant, or the attribute (null when missing).
    ZLVMapAttributeValue evaluate(const ZLVMapAttributes& attributes) const;

    bool operator==(const ZLVMapExpression& other) const {
        return _kind == other._kind && _keyPath == other._keyPath && _constant == other._constant;
    }
    // For logs: the constant's text form, or the key path as it is.
    std::string description() const;

private:
    ZLVMapExpression() = default;

    Kind _kind = Kind::constant;
    ZLVMapAttributeValue _constant;
    std::string _keyPath;
};
