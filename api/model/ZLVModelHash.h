#pragma once

#include <cstddef>
#include <functional>

// The std::hash of a public model class: its own hash(), which agrees with its isEqual (and so with
// operator==). One line per class, after the class.
#define ZLV_MODEL_HASH(Model)                                                                                \
    template <> struct std::hash<Model> {                                                                    \
        size_t operator()(const Model& model) const { return model.hash(); }                                 \
    }
