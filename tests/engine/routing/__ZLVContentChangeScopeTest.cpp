// The per-thread mark of a site whose routing content change is being handled.
#include "engine/routing/__ZLVContentChangeScope.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ContentChangeScopeTest, MarksNestOnTheirThreadAndEndWithTheirScope) {
    EXPECT_FALSE(__ZLVContentChangeScope::isHandling(1));
    {
        const __ZLVContentChangeScope outer(1);
        {
            const __ZLVContentChangeScope inner(2);
            EXPECT_TRUE(__ZLVContentChangeScope::isHandling(1));
            EXPECT_TRUE(__ZLVContentChangeScope::isHandling(2));
            // Another thread handles nothing.
            bool otherThreadHandling = true;
            std::thread other([&] { otherThreadHandling = __ZLVContentChangeScope::isHandling(1); });
            other.join();
            EXPECT_FALSE(otherThreadHandling);
        }
        EXPECT_TRUE(__ZLVContentChangeScope::isHandling(1));
        EXPECT_FALSE(__ZLVContentChangeScope::isHandling(2));
        {
            // The same site twice: the inner scope's end leaves the outer mark.
            const __ZLVContentChangeScope again(1);
        }
        EXPECT_TRUE(__ZLVContentChangeScope::isHandling(1));
    }
    EXPECT_FALSE(__ZLVContentChangeScope::isHandling(1));
}
