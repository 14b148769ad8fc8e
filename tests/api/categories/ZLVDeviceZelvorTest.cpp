// Marketing names of the hardware identifiers, their family fallbacks, and the table made once.
#include "api/categories/ZLVDeviceZelvor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/ZLVDevice.h"

namespace {

// Runs first in this program, so that its threads make the table between them.
TEST(ZLVDeviceZelvorTest, ConcurrentFirstCallsSeeOneCompleteTable) {
    constexpr int kThreads = 8;
    // Works as a starting gate: each thread counts itself in and spins until all eight have
    // arrived, so that their first calls overlap as closely as possible.
    std::atomic<int> ready{0};
    std::vector<const void*> seen(kThreads);
    std::vector<size_t> sizes(kThreads);
    std::vector<std::string> names(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
                std::this_thread::yield();
            }
            // Each thread writes only to its own index, and the vectors already have their full
            // size, so these writes need no lock.
            names[i] = ZLVDeviceZelvor::deviceModelForMachine("iPad11,4");
            seen[i] = &ZLVDeviceZelvor::table();
            sizes[i] = ZLVDeviceZelvor::table().size();
        });
    }
    for (auto& thread : threads) {
        // Joining makes the threads' writes visible here, so the results may be read only after
        // this loop.
        thread.join();
    }
    // A set drops duplicates, so a size of one means that every thread got the same table address.
    EXPECT_EQ(std::set<const void*>(seen.begin(), seen.end()).size(), 1u);
    for (int i = 0; i < kThreads; ++i) {
        // The exact number of entries: a thread that saw a half-filled table would report fewer.
        // Adding or removing an identifier changes this number too.
        EXPECT_EQ(sizes[i], 103u);
        EXPECT_EQ(names[i], "iPad Air 4");
    }
}

// Exact entries win over the family word: "iPad8,10" and "iPad8,12" share a family but differ in
// name, while "iPad99,1" has no entry and gets just "iPad". A text with neither an entry nor a
// family word, the empty one included, gives "Unknown".
TEST(ZLVDeviceZelvorTest, KnownIdentifiersHaveTheirNamesAndOthersTheirFamilys) {
    const std::pair<const char*, const char*> cases[] = {
        {"x86_64", "Simulator"},
        {"i386", "Simulator"},
        {"iPhone1,1", "iPhone"},
        {"iPhone10,3", "iPhone X"},
        {"iPhone10,6", "iPhone X"},
        {"iPhone11,8", "iPhone XR"},
        {"iPhone12,8", "iPhone SE 2"},
        {"iPod9,1", "iPod Touch 7"},
        {"iPad8,12", "iPad Pro 12.9"},
        {"iPad8,10", "iPad Pro 11"},
        {"iPad6,11", "iPad 5"},
        // Not in the table: the family word decides, iPod before iPad before iPhone.
        {"iPad99,1", "iPad"},
        {"iPhone13,2", "iPhone"},
        {"iPod10,1", "iPod Touch"},
        {"iPodiPad1,1", "iPod Touch"},
        {"iPadiPhone1,1", "iPad"},
        {"aarch64", "Unknown"},
        {"", "Unknown"},
        {"iphone12,1", "Unknown"}, // the words are matched with their case
    };
    for (const auto& [machine, name] : cases) {
        EXPECT_EQ(ZLVDeviceZelvor::deviceModelForMachine(machine), name) << machine;
    }
}

TEST(ZLVDeviceZelvorTest, TheDeviceItRunsOnIsNamedByItsMachineField) {
    const std::string machine = ZLVDevice().machine();
    // An empty field would give "Unknown" on both sides of the next comparison, which would then
    // pass without proving anything, so the test ends here instead.
    ASSERT_FALSE(machine.empty());
    EXPECT_EQ(ZLVDeviceZelvor::deviceModel(), ZLVDeviceZelvor::deviceModelForMachine(machine));
#if defined(__x86_64__)
    // Checks a fixed text, since the comparison above would also hold if both calls gave the same
    // wrong name.
    EXPECT_EQ(ZLVDeviceZelvor::deviceModel(), "Simulator");
#endif
}

} // namespace
