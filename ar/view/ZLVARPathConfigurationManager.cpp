/*
 * Holds the list of configurations, the one in use and the debug drawing mode for the whole
 * process. The first call of shared() reads the file, turns its root array into configurations and
 * picks the starting one. After that the two setters replace the current choice and post a
 * notification when it really changes.
 */
#include "ar/view/ZLVARPathConfigurationManager.h"

#include <utility>

#include "platform/notifications/ZLVNotificationCenter.h"
#include "platform/propertylist/ZLVPropertyListReader.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

// The first configuration of the preferred name, else the first, else the all-default one.
std::shared_ptr<ZLVARPathConfiguration>
defaultChoice(const std::vector<std::shared_ptr<ZLVARPathConfiguration>>& configurations) {
    // With duplicate names the earliest in the file wins.
    for (const auto& configuration : configurations) {
        if (configuration->name() == ZLVARPathConfigurationManager::kPreferredName) {
            return configuration;
        }
    }
    if (!configurations.empty()) {
        return configurations.front();
    }
    // Gives the manager a current configuration even when nothing was loaded. This object is not
    // added to the list, so the current configuration need not be one of _configurations.
    return ZLVARPathConfiguration::fromDictionary({{"", ZLVPropertyListValue("")}});
}

// The configurations of a property list whose root is an array; none for another root.
std::vector<std::shared_ptr<ZLVARPathConfiguration>> configurationsFrom(const ZLVPropertyListValue& root) {
    std::vector<std::shared_ptr<ZLVARPathConfiguration>> configurations;
    const auto* entries = root.asArray();
    if (!entries) {
        return configurations;
    }
    for (const auto& entry : *entries) {
        // Other kinds of entry are dropped, so positions can shift: dictionary, string, dictionary
        // gives two configurations, the file's third entry at index 1.
        if (const auto* dictionary = entry.asDictionary()) {
            configurations.push_back(ZLVARPathConfiguration::fromDictionary(*dictionary));
        }
    }
    return configurations;
}

} // namespace

ZLVARPathConfigurationManager& ZLVARPathConfigurationManager::shared() {
    // Created on first use and never deleted, so the reference stays valid while other statics are
    // being destroyed at exit.
    static auto* const instance = new ZLVARPathConfigurationManager();
    return *instance;
}

ZLVARPathConfigurationManager::ZLVARPathConfigurationManager()
    : ZLVARPathConfigurationManager(loadConfigurations()) {}

// defaultChoice must see the vector before it is moved from. Members are initialised in the order
// the class declares them, so _currentConfiguration has to stay declared ahead of _configurations.
ZLVARPathConfigurationManager::ZLVARPathConfigurationManager(
    std::vector<std::shared_ptr<ZLVARPathConfiguration>> configurations)
    : _currentConfiguration(defaultChoice(configurations)), _configurations(std::move(configurations)) {}

std::vector<std::shared_ptr<ZLVARPathConfiguration>> ZLVARPathConfigurationManager::loadConfigurations() {
    const auto path = ZLVViewAssets::pathForResource(kFileName, kFileType, kFolder);
    // A file that is not found and one that cannot be read both end as an empty list, which leads
    // to defaultChoice's last resort.
    if (!path) {
        return {};
    }
    const auto root = ZLVPropertyListReader::readFile(*path);
    return root ? configurationsFrom(*root) : std::vector<std::shared_ptr<ZLVARPathConfiguration>>{};
}

void ZLVARPathConfigurationManager::setCurrentConfiguration(
    std::shared_ptr<ZLVARPathConfiguration> configuration) {
    // Compared before the move empties the parameter. Identity counts, not content: another object
    // with equal values is a change.
    const bool changed = configuration != _currentConfiguration;
    _currentConfiguration = std::move(configuration);
    if (changed) {
        ZLVNotificationCenter::defaultCenter().post(kConfigurationChanged);
    }
}

void ZLVARPathConfigurationManager::setDebugPathMode(ZLVARViewDebugPathMode mode) {
    const bool changed = mode != _debugPathMode;
    _debugPathMode = mode;
    // Posted after the store, so an observer that asks for the mode gets the new one.
    if (changed) {
        ZLVNotificationCenter::defaultCenter().post(kDebugModeChanged);
    }
}
