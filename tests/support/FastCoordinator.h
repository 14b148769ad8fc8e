#pragma once

#include <memory>
#include <string>

class __ZLVConfigurationSection;
class __ZLVNetworkCoordinator;

// The network coordinator's configuration for tests: a dispatch cycle every 10 ms and back-off steps of
// 20 ms, so that retries take milliseconds; `slots` package slots when above 0, else the default.
std::shared_ptr<__ZLVConfigurationSection> fastCoordinatorSection(int slots = 0);

// A coordinator of `baseUrl` without a package store, configured with fastCoordinatorSection() and not
// started.
std::shared_ptr<__ZLVNetworkCoordinator> makeFastCoordinator(const std::string& baseUrl);
