// The control index against a plain map: every id found as the first control
// given for it, through the table's growth and its probing.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "platform/core/control_index.h"

namespace {

TEST(ControlIndex, FindsTheFirstControlOfEveryIdAndNothingElse) {
    // Stand-in controls: the index stores and compares addresses only.
    auto control_of = [](int k) { return reinterpret_cast<HWND__*>(std::uintptr_t(0x1000 + 16 * k)); };
    platform::ControlIndex index;
    std::map<int, HWND__*> first;
    EXPECT_EQ(index.find(7), nullptr);
    // Ids of every kind a template holds: -1 for many labels, small ids,
    // ids a power of two apart (that share a slot most often), large ids.
    int ids[300];
    for (int k = 0; k < 300; ++k) ids[k] = k % 5 == 0 ? -1 : k % 7 == 0 ? (k << 10) : 100 + k % 120;
    for (int k = 0; k < 300; ++k) {
        index.insert(ids[k], control_of(k));
        first.emplace(ids[k], control_of(k));
        // Every id given so far is found at each size the table passes through.
        for (const auto& [id, control] : first) ASSERT_EQ(index.find(id), control) << "id " << id << " after " << k;
    }
    for (int id : {0, 1, 99, 220, 65535, -2}) EXPECT_EQ(index.find(id), nullptr) << "id " << id;
    index.insert(5, nullptr);
    EXPECT_EQ(index.find(5), nullptr);
}

TEST(ControlIndex, AMissingIdIsNotFoundAtEveryFillOfTheTable) {
    // The table is fullest just before it grows (half its slots used); a
    // lookup of an id it lacks must meet an empty slot there too. Run in a
    // child with an alarm, so that a probe that never ends fails the test.
    EXPECT_EXIT(
        {
            alarm(10);
            platform::ControlIndex index;
            int failures = 0;
            for (int k = 1; k <= 130; ++k) {
                index.insert(k, reinterpret_cast<HWND__*>(std::uintptr_t(16 * k)));
                for (int missing : {0, -k, k + 1, 1 << 20}) failures += index.find(missing) != nullptr;
                for (int present : {1, k}) failures += index.find(present) == nullptr;
            }
            std::exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
