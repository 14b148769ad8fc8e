#include "engine/core/__ZLVRandom.h"

__ZLVRandom::__ZLVRandom() : _engine(std::random_device{}()) {}

__ZLVRandom::__ZLVRandom(std::uint32_t seed) : _engine(seed) {}
