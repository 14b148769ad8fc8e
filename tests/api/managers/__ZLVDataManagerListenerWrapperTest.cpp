// The data manager's events as a delegate receives them through its wrapper: public content type numbers
// and errors converted from the one table of ZLVDataTypes, the site as a model, and only the operations
// the delegate implements.
#include "api/managers/__ZLVDataManagerListenerWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/ZLVDataManagerDelegate.h"
#include "api/ZLVDataTypes.h"
#include "api/model/ZLVSite.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVSite.h"

namespace {

class RecordingDataDelegate : public ZLVDataManagerDelegate {
public:
    explicit RecordingDataDelegate(std::vector<Operation> implemented = {})
        : _implemented(std::move(implemented)) {}
    bool respondsTo(Operation operation) const override {
        return _implemented.empty() ||
               std::find(_implemented.begin(), _implemented.end(), operation) != _implemented.end();
    }
    void onDataManagerReadyForSite(const std::shared_ptr<ZLVSite>& site) override {
        heard.push_back(entry("ready", site));
    }
    void onDataManagerStartDataManagementForSite(const std::shared_ptr<ZLVSite>& site, bool online) override {
        heard.push_back(entry("start", site) + (online ? " online" : " offline"));
    }
    void onDataManagerCompleteAllForSite(const std::shared_ptr<ZLVSite>& site, bool successful, bool online,
                                         const ZLVDataTypes::ErrorMap& errors) override {
        heard.push_back(entry("complete", site) + (successful ? " ok" : " failed") +
                        (online ? " online" : " offline"));
        lastErrors = errors;
    }
    void onDataManagerBeginProcessingDataForSite(const std::shared_ptr<ZLVSite>& site, int32_t type,
                                                 bool online) override {
        heard.push_back(entry("begin", site) + " " + std::to_string(type) +
                        (online ? " online" : " offline"));
        types.push_back(type);
    }
    void onDataManagerEndProcessingDataForSite(const std::shared_ptr<ZLVSite>& site, int32_t type,
                                               bool online, bool successful,
                                               const std::vector<std::string>& errors) override {
        heard.push_back(entry("end", site) + " " + std::to_string(type) + (online ? " online" : " offline") +
                        (successful ? " ok" : " failed"));
        types.push_back(type);
        lastErrorList = errors;
    }

    std::vector<std::string> heard;
    std::vector<int32_t> types;
    ZLVDataTypes::ErrorMap lastErrors;
    std::vector<std::string> lastErrorList;

private:
    static std::string entry(const std::string& kind, const std::shared_ptr<ZLVSite>& site) {
        return kind + " " + std::to_string(site->internalIdentifier()) + " '" + site->title() + "'";
    }
    std::vector<Operation> _implemented;
};

TEST(DataManagerListenerWrapperTest, EngineContentTypesReachTheDelegateAsPublicNumbers) {
    const auto delegate = std::make_shared<RecordingDataDelegate>();
    __ZLVDataManagerListenerWrapper wrapper(delegate);
    const auto site = std::make_shared<__ZLVSite>(7, "seven", "Seven");
    const struct {
        int32_t engine;
        int32_t expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 2},   {3, 3},   {4, 4},   {5, -1},  {6, 6},   {7, 7},
                 {8, 8}, {9, 9}, {10, 10}, {11, -1}, {12, 12}, {13, -1}, {-1, -1}, {ZLV::kUnset, -1}};
    for (const auto& c : cases) {
        delegate->types.clear();
        wrapper.onDataManagerBeginProcessingDataForSite(site, static_cast<__ZLVDataType>(c.engine), false);
        wrapper.onDataManagerEndProcessingDataForSite(site, static_cast<__ZLVDataType>(c.engine), true, true,
                                                      {});
        EXPECT_EQ(delegate->types, (std::vector<int32_t>{c.expected, c.expected})) << c.engine;
        // Every number a delegate receives has a name.
        EXPECT_TRUE(ZLVDataTypes::dataTypeToString(c.expected).has_value()) << c.expected;
    }
    EXPECT_EQ(ZLVDataTypes::dataTypeToString(5), std::nullopt);
    EXPECT_EQ(ZLVDataTypes::dataTypeToString(11), std::nullopt);
    EXPECT_EQ(ZLVDataTypes::dataTypeToString(-1), "none");
    EXPECT_EQ(ZLVDataTypes::dataTypeToString(12), "featureType");
}

TEST(DataManagerListenerWrapperTest, ErrorsReachTheDelegateByPositionAndFlagsUnchanged) {
    const auto delegate = std::make_shared<RecordingDataDelegate>();
    __ZLVDataManagerListenerWrapper wrapper(delegate);
    const auto global = std::make_shared<__ZLVSite>(ZLV::kUnset, "", "");
    const std::vector<std::string> errors{"Poi update failed [500]", "Graph update failed [503]"};
    wrapper.onDataManagerStartDataManagementForSite(global, true);
    wrapper.onDataManagerCompleteAllForSite(global, false, true, errors);
    EXPECT_EQ(delegate->lastErrors, (ZLVDataTypes::ErrorMap{{0, errors[0]}, {1, errors[1]}}));
    wrapper.onDataManagerCompleteAllForSite(global, true, false, {});
    EXPECT_TRUE(delegate->lastErrors.empty());
    wrapper.onDataManagerEndProcessingDataForSite(global, __ZLVDataType::Graph, true, false, {errors[1]});
    EXPECT_EQ(delegate->lastErrorList, std::vector<std::string>{errors[1]});
    EXPECT_EQ(delegate->heard,
              (std::vector<std::string>{"start -999999 '' online", "complete -999999 '' failed online",
                                        "complete -999999 '' ok offline", "end -999999 '' 6 online failed"}));
}

TEST(DataManagerListenerWrapperTest, ADelegateHearsOnlyWhatItImplementsAndNothingWithoutASiteOrOnceReleased) {
    auto delegate = std::make_shared<RecordingDataDelegate>(std::vector<ZLVDataManagerDelegate::Operation>{
        ZLVDataManagerDelegate::Operation::DataManagerReadyForSite});
    __ZLVDataManagerListenerWrapper wrapper(delegate);
    const auto site = std::make_shared<__ZLVSite>(7, "seven", "Seven");
    const auto announceAll = [&](const std::shared_ptr<__ZLVSite>& to) {
        wrapper.onDataManagerReadyForSite(to);
        wrapper.onDataManagerStartDataManagementForSite(to, false);
        wrapper.onDataManagerCompleteAllForSite(to, true, false, {});
        wrapper.onDataManagerBeginProcessingDataForSite(to, __ZLVDataType::Poi, false);
        wrapper.onDataManagerEndProcessingDataForSite(to, __ZLVDataType::Poi, false, true, {});
    };
    announceAll(site);
    EXPECT_EQ(delegate->heard, std::vector<std::string>{"ready 7 'Seven'"});
    announceAll(nullptr);
    EXPECT_EQ(delegate->heard.size(), 1u);
    EXPECT_EQ(wrapper.getListener(), delegate);
    delegate.reset();
    EXPECT_EQ(wrapper.getListener(), nullptr);
    announceAll(site); // nothing to call, and no fault
}

} // namespace
