#pragma once

#include <memory>

class ZLVCompassHeadingListener;

// The compass side of the location-services coordinator, as the public sensor data supplier uses it:
// listeners are held weakly, compared by identity, and told of every heading while registered.
class ZLVCompassHeadingSource {
public:
    virtual ~ZLVCompassHeadingSource() = default;

    virtual void addListener(const std::shared_ptr<ZLVCompassHeadingListener>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVCompassHeadingListener>& listener) = 0;
};
