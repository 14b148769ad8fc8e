/*
 * Builds the two kinds of layer value and resolves them per feature: each factory fills one field
 * and leaves the other at its default, and evaluate and description choose by the kind.
 */
#include "platform/map/ZLVMapExpression.h"

#include <utility>

ZLVMapExpression ZLVMapExpression::constant(ZLVMapAttributeValue value) {
    ZLVMapExpression expression;
    // The kind needs no setting, since a new expression starts as a constant.
    expression._constant = std::move(value);
    return expression;
}

ZLVMapExpression ZLVMapExpression::keyPath(std::string keyPath) {
    ZLVMapExpression expression;
    expression._kind = Kind::keyPath;
    expression._keyPath = std::move(keyPath);
    return expression;
}

ZLVMapAttributeValue ZLVMapExpression::evaluate(const ZLVMapAttributes& attributes) const {
    if (_kind == Kind::constant) {
        return _constant;
    }
    const auto found = attributes.find(_keyPath);
    return found == attributes.end() ? ZLVMapAttributeValue() : found->second;
}

std::string ZLVMapExpression::description() const {
    return _kind == Kind::constant ? _constant.description() : _keyPath;
}
