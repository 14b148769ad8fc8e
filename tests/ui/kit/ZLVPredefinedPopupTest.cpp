// Why no position is available: the popup locationProblemPopup chooses from the entry object's
// permission manager, driven through the platform's location and Bluetooth stand-ins, over every
// combination of location services, location authorisation and Bluetooth state; and what its action
// button does.
#include "ui/kit/ZLVPredefinedPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/Zelvor.h"
#include "api/permissions/PermissionFixture.h"
#include "api/permissions/ZLVBluetoothPermissionHelper.h"
#include "api/permissions/ZLVLocationAuthorizationHelper.h"
#include "api/permissions/ZLVLocationServicesPermission.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "platform/ui/views/ZLVApplication.h"
#include "ui/kit/ZLVPopupConfiguration.h"

namespace {

class LocationProblemPopupTest : public PermissionFixture {
protected:
    void SetUp() override {
        PermissionFixture::SetUp();
        permissions = Zelvor::shared()->permissionManager();
        ASSERT_TRUE(permissions);
        // The adapter's state is known once the Bluetooth helper has a central manager.
        permissions->requestBluetoothServicesPermission();
        settle();
    }

    // The platform in these states, as the permission manager reads it after the application changes
    // state (the platform tells no one when location services flip).
    void platformIs(bool servicesOn, int32_t authorization, int64_t bluetooth) {
        ZLVLocationManager::setLocationServicesEnabled(servicesOn);
        ZLVLocationManager::setAuthorizationStatus(authorization);
        ZLVCentralManager::setAdapterState(bluetooth);
        permissions->locationServicesPermission()->onAppStateManagerChangedState(ZLVAppStateForeground);
        permissions->locationAuthorizationHelper()->onAppStateManagerChangedState(ZLVAppStateForeground);
        permissions->bluetoothPermissionHelper()->onAppStateManagerChangedState(ZLVAppStateForeground);
        settle();
    }

    std::shared_ptr<ZLVPermissionManager> permissions;
};

TEST_F(LocationProblemPopupTest, TheFirstMissingPermissionNamesThePopup) {
    for (const bool servicesOn : {true, false}) {
        for (int32_t authorization = 0; authorization <= 4; ++authorization) {
            for (int64_t bluetooth = 0; bluetooth <= 5; ++bluetooth) {
                SCOPED_TRACE(testing::Message() << "services " << servicesOn << ", authorisation "
                                                << authorization << ", Bluetooth " << bluetooth);
                platformIs(servicesOn, authorization, bluetooth);
                ASSERT_EQ(permissions->isLocationServicesEnabled(), servicesOn);
                ASSERT_EQ(permissions->locationAuthorizationStatus(), authorization);
                ASSERT_EQ(permissions->bluetoothServicesState(), bluetooth);

                // Services first, then authorisation (3 always, 4 when in use), then the adapter (5 on).
                const ZLVPredefinedPopup expected = !servicesOn ? ZLVPredefinedPopup::noLocationServices
                                                    : authorization != 3 && authorization != 4
                                                        ? ZLVPredefinedPopup::noLocationAuthorization
                                                    : bluetooth != 5 ? ZLVPredefinedPopup::noBluetooth
                                                                     : ZLVPredefinedPopup::noLocationError;
                const auto configuration = ZLVPredefinedPopup::locationProblemPopup();
                ASSERT_TRUE(configuration);
                const auto reference = expected.configuration();
                EXPECT_EQ(configuration->title, reference->title);
                EXPECT_EQ(configuration->message, reference->message);
                EXPECT_EQ(configuration->actionButtonTitle, reference->actionButtonTitle);

                // The three problems open the settings page, then hide; the position one only hides.
                const size_t opened = ZLVApplication::shared().openedURLs().size();
                EXPECT_TRUE(configuration->actionButtonHandler());
                const auto urls = ZLVApplication::shared().openedURLs();
                if (expected == ZLVPredefinedPopup::noLocationError) {
                    EXPECT_EQ(urls.size(), opened);
                } else {
                    ASSERT_EQ(urls.size(), opened + 1);
                    EXPECT_EQ(urls.back(), ZLVApplication::kOpenSettingsURLString);
                }
                settle();
            }
        }
    }
}

} // namespace
