// Rules every public model class keeps, one row per class: equal by value, not by the record it holds;
// equal objects hash alike; a changed compared value makes them unequal; no way to change an object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "api/model/ZLVSite.h"
#include "api/model/ZLVUserSession.h"
#include "engine/model/__ZLVSite.h"

namespace {

// Two objects over copies of one value, a third differing in one compared value, and the text form
// expected of the first (empty when the class has none of its own).
template <typename Model> struct Trio {
    std::shared_ptr<Model> first;
    std::shared_ptr<Model> copy;
    std::shared_ptr<Model> other;
    std::string description;
};

template <typename Model> void keepsTheModelRules(const Trio<Model>& trio) {
    ASSERT_TRUE(trio.first && trio.copy && trio.other);
    EXPECT_TRUE(trio.first->isEqual(*trio.first));
    EXPECT_TRUE(trio.first->isEqual(*trio.copy));
    EXPECT_TRUE(trio.copy->isEqual(*trio.first));
    EXPECT_EQ(trio.first->hash(), trio.copy->hash());
    EXPECT_FALSE(trio.first->isEqual(*trio.other));
    EXPECT_FALSE(trio.other->isEqual(*trio.first));
    if constexpr (requires { trio.first->description(); }) {
        EXPECT_EQ(trio.first->description(), trio.description);
    }
    // Immutable: nothing can be assigned over an object.
    EXPECT_FALSE(std::is_copy_assignable_v<Model>);
    EXPECT_FALSE(std::is_move_assignable_v<Model>);
}

Trio<ZLVSite> sites() {
    const auto record = [](int32_t id, const std::string& title) {
        return std::make_shared<__ZLVSite>(id, "external-" + std::to_string(id), title);
    };
    // The copy holds another record with the same identifier (and another title): still equal.
    return {ZLVSite::initWithSite(record(7, "Mall")), ZLVSite::initWithSite(record(7, "Mall, renamed")),
            ZLVSite::initWithSite(record(8, "Mall")), "Title: Mall | Identifer: 7"};
}

Trio<ZLVUserSession> sessions() {
    return {std::make_shared<ZLVUserSession>("device-1", "de_CH"),
            std::make_shared<ZLVUserSession>("device-1", "DE_ch"),
            std::make_shared<ZLVUserSession>("device-2", "de_CH"), ""};
}

TEST(ModelRulesTest, EveryModelClassComparesByValueHashesAlikeAndCannotChange) {
    struct Case {
        const char* model;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"ZLVSite", [] { keepsTheModelRules(sites()); }},
        {"ZLVUserSession", [] { keepsTheModelRules(sessions()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        c.check();
    }
    // A record initialiser given no record gives no object.
    EXPECT_EQ(ZLVSite::initWithSite(nullptr), nullptr);
}

TEST(ModelRulesTest, AViewKeepsShowingTheRecordItWasMadeOver) {
    auto record = std::make_shared<__ZLVSite>(7, "seven", "Mall");
    const auto site = ZLVSite::initWithSite(record);
    record = std::make_shared<__ZLVSite>(7, "seven", "Replaced");
    EXPECT_EQ(site->title(), "Mall");
    EXPECT_EQ(site->cppSite()->getTitle(), "Mall");
}

} // namespace
