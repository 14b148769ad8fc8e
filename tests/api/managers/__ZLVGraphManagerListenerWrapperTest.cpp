// The graph manager's delegate wrapper, fed by a graph manager over the sample mall's stored graph.
#include "api/managers/__ZLVGraphManagerListenerWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/ZLVGraphManagerDelegate.h"
#include "api/model/ZLVSite.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "support/GraphManagerFixture.h"

namespace {

using namespace GraphManagerFixture;

class SiteDelegate : public ZLVGraphManagerDelegate {
public:
    void onGraphManagerChangedGraphForSite(const std::shared_ptr<ZLVSite>& site) override {
        sites.push_back(site);
    }
    std::vector<std::shared_ptr<ZLVSite>> sites; // on the process-wide queue only
};

TEST_F(GraphManagerTest, TheApplicationsDelegateHearsOfTheSiteThroughItsWrapper) {
    auto delegate = std::make_shared<SiteDelegate>();
    // Implements nothing: the protocol's operation is optional.
    auto silent = std::make_shared<ZLVGraphManagerDelegate>();
    auto wrapper = std::make_shared<__ZLVGraphManagerListenerWrapper>(delegate);
    auto silentWrapper = std::make_shared<__ZLVGraphManagerListenerWrapper>(silent);
    // As the facade registers them: without a queue.
    manager->addListener(wrapper, nullptr);
    manager->addListener(silentWrapper, nullptr);
    manager->start();
    const auto flushGlobalQueue = [] { __ZLVGlobalDispatchQueue::instance().dispatchSync([] {}); };

    dataManager->announceEndProcessing(7, __ZLVDataType::Graph, true);
    dataManager->announceEndProcessing(7, __ZLVDataType::Graph, false);
    settle();
    flushGlobalQueue();
    ASSERT_EQ(delegate->sites.size(), 1u);
    EXPECT_EQ(delegate->sites.front()->internalIdentifier(), 7);
    EXPECT_EQ(wrapper->getListener(), delegate);

    // No site model can be made of no site, so nothing is forwarded.
    wrapper->onGraphManagerChangedGraphForSite(nullptr);
    EXPECT_EQ(delegate->sites.size(), 1u);

    // A delegate the application released is passed over.
    delegate.reset();
    silent.reset();
    EXPECT_FALSE(wrapper->getListener());
    dataManager->announceEndProcessing(7, __ZLVDataType::Graph, true);
    settle();
    flushGlobalQueue();
}

} // namespace
