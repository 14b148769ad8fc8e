#include "engine/core/__ZLVGlobalDispatchQueue.h"

__ZLVSerialDispatchQueue& __ZLVGlobalDispatchQueue::instance() {
    static __ZLVSerialDispatchQueue queue("ZLVGlobalDispatchQueue");
    return queue;
}

void __ZLVGlobalDispatchQueue::dispatch(__ZLVDispatchQueue::Job job) {
    instance().dispatch(std::move(job));
}
