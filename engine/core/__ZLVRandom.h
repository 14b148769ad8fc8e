#pragma once

#include <cmath>
#include <cstdint>
#include <random>

// The random source of the fusion particle filter and the augmented-reality coordinator: a Mersenne
// Twister (mt19937) with a standard normal draw and a uniform draw on [0, 1).
// A value owned by its user, without a lock: draw from one thread at a time. Copying copies the whole
// generator state, so a copy continues the same sequence as its original.
class __ZLVRandom {
public:
    using Engine = std::mt19937;

    // Seeded with one 32-bit value from the system's random device.
    __ZLVRandom();
    // Seeded with `seed` in the standard way (std::mt19937(seed)), for reproducible draws.
    explicit __ZLVRandom(std::uint32_t seed);

    // Standard normal draw by Marsaglia's polar method; every second call uses the value cached by
    // the call before.
    double normal() {
        double value;
        if (_normal.savedValid) {
            _normal.savedValid = false;
            value = _normal.saved;
        } else {
            double x, y, s;
            do {
                x = 2.0 * canonical() - 1.0;
                y = 2.0 * canonical() - 1.0;
                s = x * x + y * y;
            } while (s > 1.0 || s == 0.0);
            const double f = std::sqrt(-2.0 * std::log(s) / s);
            _normal.saved = y * f;
            _normal.savedValid = true;
            value = x * f;
        }
        return value * _normal.standardDeviation + _normal.mean;
    }

    // Uniform draw on [0, 1): never 1 itself.
    double uniform() { return canonical() * (_uniform.upper - _uniform.lower) + _uniform.lower; }

    // The engine itself, for callers that drive their own distributions with it.
    Engine& engine() { return _engine; }

private:
    // 53-bit value in [0, 1) from two 32-bit outputs, the first as the low word. The sum rounds up to
    // 2^64 for about 2^-33 of the pairs; that case maps to the largest double below 1.
    double canonical() {
        const double low = static_cast<double>(_engine());
        const double high = static_cast<double>(_engine());
        const double u = (low + high * 4294967296.0) * 0x1p-64;
        return u < 1.0 ? u : kLargestBelowOne;
    }

    static constexpr double kLargestBelowOne = 1.0 - 0x1p-53;

    Engine _engine;
    struct {
        double mean = 0.0;
        double standardDeviation = 1.0;
        double saved = 0.0;
        bool savedValid = false;
    } _normal;
    struct {
        double lower = 0.0;
        double upper = 1.0;
    } _uniform;
};
