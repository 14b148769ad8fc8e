#pragma once

#include "engine/core/__ZLVAdvertiser.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"

#include <memory>

// An advertiser that starts its data source when the first listener registers and stops it when the
// last entry is removed. start and stop run as jobs on "ZLVGlobalDispatchQueue", so a start and the
// stop after it run in that order, one after the other. An entry whose listener is gone keeps the
// source running until it is removed. Must be owned by a shared pointer.
template <typename Listener>
class __ZLVAutoStartStopAdvertiser
    : public __ZLVAdvertiser<Listener>,
      public std::enable_shared_from_this<__ZLVAutoStartStopAdvertiser<Listener>> {
public:
    using typename __ZLVAdvertiser<Listener>::Result;

    ~__ZLVAutoStartStopAdvertiser() override = default;

    Result addListener(const std::shared_ptr<Listener>& listener,
                       const std::shared_ptr<__ZLVDispatchQueue>& queue) override {
        const auto insertion = this->insertListener(listener, queue);
        // A listener taking over a gone one's entry finds the source running already.
        if (insertion.added && !insertion.replacedGone && insertion.count == 1) {
            postOnGlobalQueue(&__ZLVAutoStartStopAdvertiser::start);
        }
        return {insertion.added, insertion.count};
    }

    Result removeListener(const std::shared_ptr<Listener>& listener) override {
        const Result result = __ZLVAdvertiser<Listener>::removeListener(listener);
        if (result.first && result.second == 0) {
            postOnGlobalQueue(&__ZLVAutoStartStopAdvertiser::stop);
        }
        return result;
    }

    // The source's own start and stop, called only by the jobs that addListener and removeListener post.
    virtual void start() = 0;
    virtual void stop() = 0;

private:
    void postOnGlobalQueue(void (__ZLVAutoStartStopAdvertiser::*action)()) {
        std::weak_ptr<__ZLVAutoStartStopAdvertiser> self = this->shared_from_this();
        __ZLVGlobalDispatchQueue::dispatch([self, action] {
            if (auto alive = self.lock()) {
                (alive.get()->*action)();
            }
        });
    }
};
