/*
 * Builds a network coordinator whose short periods keep tests quick.
 */
#include "support/FastCoordinator.h"

#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"

std::shared_ptr<__ZLVConfigurationSection> fastCoordinatorSection(int slots) {
    auto section = std::make_shared<__ZLVDataManagerConfiguration>(true);
    // The periods are in seconds: 0.01 is 10 ms.
    section->setFloat("networkCoordinatorDispatchPeriod", 0.01, false);
    section->setFloat("networkCoordinatorFlushingPeriod", 0.02, false);
    if (slots > 0) {
        section->setInteger("networkCoordinatorCountPackageSlots", slots, false);
    }
    return section;
}

std::shared_ptr<__ZLVNetworkCoordinator> makeFastCoordinator(const std::string& baseUrl) {
    auto coordinator = std::make_shared<__ZLVNetworkCoordinator>("", baseUrl, "");
    // Applied before the coordinator is handed out, so the caller never starts it with the default
    // periods.
    coordinator->updateConfiguration(fastCoordinatorSection());
    return coordinator;
}
