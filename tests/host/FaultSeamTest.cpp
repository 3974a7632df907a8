/*
 * Sends numbered passes through a fault seam and checks which of them Trip reports as failed. A
 * seam is armed either with a pass number, which fails that one pass, or with a hook that decides
 * pass by pass, and a later arming replaces an earlier one. RefuseLarge leaves its argument in the
 * global `seen`, through which the test observes what the seam handed over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/FaultSeam.h"

namespace tarvo {
namespace {

// Which of `passes` operations the seam fails.
template <typename... Args>
std::vector<int> Tripped(FaultSeam<Args...>& seam, int passes, Args... args) {
  std::vector<int> failed;
  // Passes count from 1, so the result compares directly with the k given to ArmAt.
  for (int i = 1; i <= passes; ++i)
    if (seam.Trip(args...)) failed.push_back(i);
  return failed;
}

TEST(FaultSeam, DisarmedItLetsEverythingThrough) {
  FaultSeam<> seam("test");
  EXPECT_STREQ(seam.Name(), "test");
  EXPECT_TRUE(Tripped(seam, 100).empty());
}

TEST(FaultSeam, ArmedAtKItFailsTheKthPassOnce) {
  struct Case {
    int64_t k;
    std::vector<int> failed;  // of ten passes
  };
  const Case cases[] = {{0, {}}, {-3, {}}, {1, {1}}, {4, {4}}, {10, {10}}, {11, {}}};
  for (const Case& c : cases) {
    FaultSeam<> seam("test");
    seam.ArmAt(c.k);
    EXPECT_EQ(Tripped(seam, 10), c.failed) << "k = " << c.k;
  }
}

TEST(FaultSeam, ArmingAgainCountsFromThere) {
  FaultSeam<> seam("test");
  seam.ArmAt(3);
  EXPECT_TRUE(Tripped(seam, 2).empty());
  // One pass of the first arming is still to come here. Had that count gone on, pass 1 of the next
  // five would fail instead of pass 2.
  seam.ArmAt(2);
  EXPECT_EQ(Tripped(seam, 5), std::vector<int>{2});
}

// The hook sees what the layer hands over, and decides each pass.
int64_t seen = 0;
bool RefuseLarge(int64_t bytes) {
  seen = bytes;
  return bytes > 1000;
}

TEST(FaultSeam, AHookDecidesEveryPassUntilReset) {
  FaultSeam<int64_t> seam("test");
  seam.Arm(&RefuseLarge);
  EXPECT_FALSE(seam.Trip(1000));
  EXPECT_EQ(seen, 1000);
  EXPECT_TRUE(seam.Trip(1001));
  EXPECT_TRUE(seam.Trip(5000)) << "a hook is not used up";
  seam.Reset();
  EXPECT_FALSE(seam.Trip(5000));
  EXPECT_EQ(seen, 5000) << "a reset seam asks no hook";
}

TEST(FaultSeam, TheLastArmingHolds) {
  FaultSeam<int64_t> seam("test");
  seam.Arm(&RefuseLarge);
  seam.ArmAt(2);
  // The hook would refuse 5000, but it was replaced by the count: this is pass 1 of 2, and the
  // small value after it fails as pass 2.
  EXPECT_FALSE(seam.Trip(5000));
  EXPECT_TRUE(seam.Trip(1));
  seam.Arm(&RefuseLarge);
  EXPECT_FALSE(seam.Trip(1)) << "the count is gone with the new hook";
  EXPECT_FALSE(seam.Trip(1));
}

TEST(FaultSeam, AScopedFaultDisarmsAtTheEndOfItsScope) {
  FaultSeam<int64_t> seam("test");
  {
    ScopedFault refuse(seam, &RefuseLarge);
    EXPECT_TRUE(seam.Trip(2000));
  }
  EXPECT_FALSE(seam.Trip(2000));
  {
    ScopedFault refuse(seam, 2);
    EXPECT_FALSE(seam.Trip(0));
  }
  EXPECT_FALSE(seam.Trip(0)) << "the second pass after the scope is not failed";
}

}  // namespace
}  // namespace tarvo
