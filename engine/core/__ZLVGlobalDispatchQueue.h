#pragma once

#include "engine/core/__ZLVSerialDispatchQueue.h"

// The process-wide serial queue "ZLVGlobalDispatchQueue": created on first use, stopped when the
// process exits. Listener notifications whose listener gave no queue of its own run on it.
class __ZLVGlobalDispatchQueue {
public:
    static __ZLVSerialDispatchQueue& instance();
    static void dispatch(__ZLVDispatchQueue::Job job);

    __ZLVGlobalDispatchQueue() = delete;
};
