// The configuration manager's delegate wrapper, fed by a configuration manager over real stored layers.
#include "api/managers/__ZLVConfigurationManagerListenerWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "api/ZLVConfigurationManagerDelegate.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "support/ConfigurationManagerFixture.h"

namespace {

using namespace ConfigurationManagerFixture;

// Registers a counting and a silent delegate through their wrappers, resets the cache, drops both
// delegates and resets it again, flushing the global queue each time because the calls arrive
// there.
TEST_F(ConfigurationManagerTest, TheDelegateWrapperForwardsUntilTheDelegateIsGone) {
    class Delegate : public ZLVConfigurationManagerDelegate {
    public:
        void onConfigurationManagerChangedConfiguration() override { ++calls; }
        // Atomic because the global queue's thread increments it while the test's thread reads it.
        std::atomic<int> calls{0};
    };
    class SilentDelegate : public ZLVConfigurationManagerDelegate {};

    manager = makeManager();
    auto delegate = std::make_shared<Delegate>();
    auto silent = std::make_shared<SilentDelegate>();
    auto wrapper = std::make_shared<__ZLVConfigurationManagerListenerWrapper>(delegate);
    auto silentWrapper = std::make_shared<__ZLVConfigurationManagerListenerWrapper>(silent);
    manager->addListener(wrapper, nullptr);
    manager->addListener(silentWrapper, nullptr);
    const auto flushGlobalQueue = [] { __ZLVGlobalDispatchQueue::instance().dispatchSync([] {}); };

    manager->resetCache();
    flushGlobalQueue();
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_EQ(wrapper->getListener(), delegate);

    delegate.reset();
    silent.reset();
    // The wrapper doesn't own its delegate: it outlives it and then answers with an empty pointer.
    EXPECT_FALSE(wrapper->getListener());
    // Both wrappers are still registered, so this announcement has to pass without touching a dead
    // delegate. The counter went with its delegate, so there is no count to check.
    manager->resetCache();
    flushGlobalQueue();
}

} // namespace
