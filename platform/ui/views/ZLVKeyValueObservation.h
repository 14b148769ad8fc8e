#pragma once

// An observation of a property (the platform's key-value observation): the observed object calls the
// observer's handler while the observation is valid. Invalidating it, or letting it go, ends the calls.
class ZLVKeyValueObservation {
public:
    ZLVKeyValueObservation() = default;
    ZLVKeyValueObservation(const ZLVKeyValueObservation&) = delete;
    ZLVKeyValueObservation& operator=(const ZLVKeyValueObservation&) = delete;

    void invalidate() { _valid = false; }
    bool isValid() const { return _valid; }

private:
    bool _valid = true;
};
