#include "engine/core/__ZLVDispatchQueue.h"

// Out of line so that the vtable has one home.
__ZLVDispatchQueue::~__ZLVDispatchQueue() = default;
