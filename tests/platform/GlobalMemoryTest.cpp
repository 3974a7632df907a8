/*
 * Tests the life of a memory block behind a handle: it is allocated, locked to get its address,
 * unlocked as often as it was locked, and freed. After that the handle must be refused.
 */
#include <gtest/gtest.h>

#include "platform/GlobalMemory.h"

namespace tarvo::platform {
namespace {

TEST(GlobalMemory, BlocksAreZeroedAndCountLocks) {
  GlobalHandle handle = GlobalAllocate(32);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GlobalBlockSize(handle), 32u);
  auto* bytes = static_cast<unsigned char*>(GlobalLockBlock(handle));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(bytes[i], 0);
  // Locking again gives the same address and only raises the count.
  EXPECT_EQ(GlobalLockBlock(handle), bytes);
  EXPECT_EQ(GlobalLockCount(handle), 2);
  EXPECT_TRUE(GlobalUnlockBlock(handle));
  EXPECT_TRUE(GlobalUnlockBlock(handle));
  // Two locks allow two unlocks, 2 to 1 to 0; the third has nothing to release.
  EXPECT_FALSE(GlobalUnlockBlock(handle));
  EXPECT_TRUE(GlobalFreeBlock(handle));
}

TEST(GlobalMemory, FreedAndInventedHandlesFailToLock) {
  GlobalHandle handle = GlobalAllocate(8);
  ASSERT_TRUE(GlobalFreeBlock(handle));
  EXPECT_EQ(GlobalLockBlock(handle), nullptr);
  EXPECT_FALSE(GlobalFreeBlock(handle));
  EXPECT_EQ(GlobalLockBlock(reinterpret_cast<GlobalHandle>(0x1234)), nullptr);
  EXPECT_EQ(GlobalLockBlock(nullptr), nullptr);
  // A new block never reuses a freed handle.
  GlobalHandle next = GlobalAllocate(8);
  EXPECT_NE(next, handle);
  GlobalFreeBlock(next);
}

}  // namespace
}  // namespace tarvo::platform
