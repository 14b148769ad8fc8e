// Feeds arbitrary documents to the readers that walk the site and building lists: sites,
// configurations and versions. Nothing may crash, leak or throw out of them, and what they collect
// must hold together.
#include "ContentFuzzInput.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/content/json/__ZLVJsonToConfigurationConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/content/json/__ZLVJsonToVersionConverter.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    contentFuzzQuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ContentFuzzInput input(data, size);

    __ZLVJsonToSitesConverter sites;
    (void)sites.convertJson(input.text, input.siteId);
    int32_t previous = 0;
    bool first = true;
    for (const auto& site : sites.getSites()) {
        // Only valid sites, in ascending order, holding only valid buildings and levels.
        if (!site || !site->isValid() || (!first && site->getInternalIdentifier() <= previous)) {
            std::abort();
        }
        first = false;
        previous = site->getInternalIdentifier();
        for (const auto& building : site->getBuildings()) {
            if (!building || !building->isValid() || building->getSite() != site) {
                std::abort();
            }
            for (const auto& level : building->getLevels()) {
                if (!level || !level->isValid()) {
                    std::abort();
                }
            }
        }
    }

    __ZLVJsonToConfigurationConverter configurations;
    (void)configurations.convertJson(input.text, input.siteId);
    for (const auto& [siteId, configuration] : configurations.getSiteConfigurations()) {
        if (!configuration || configuration->getSiteId() != siteId) {
            std::abort();
        }
    }
    for (const auto& [key, configuration] : configurations.getBuildingConfigurations()) {
        if (!configuration || configuration->getSiteId() != key.first ||
            configuration->getBuildingId() != key.second) {
            std::abort();
        }
    }

    __ZLVJsonToVersionConverter versions;
    (void)versions.convertJson(input.text, input.siteId);
    return 0;
}
