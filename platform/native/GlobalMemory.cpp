#include "platform/GlobalMemory.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/FaultSeams.h"

namespace tarvo::platform {
namespace {

struct Block {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

// Handles are serial numbers that are never reused, so a freed or invented
// handle fails to lock instead of reaching someone else's memory.
struct HandleTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, Block> blocks;
  uintptr_t next = 0x1000;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // outlives static destructors
  return *table;
}

Block* Find(HandleTable& table, GlobalHandle handle) {
  auto it = table.blocks.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.blocks.end() ? nullptr : &it->second;
}

}  // namespace

GlobalHandle GlobalAllocate(size_t bytes) {
  if (AllocationFaults().Trip(bytes)) return nullptr;
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  try {
    // The bytes first: a block that cannot be had leaves no entry behind.
    Block block;
    block.bytes.assign(bytes, 0);
    uintptr_t id = table.next;
    table.blocks.emplace(id, std::move(block));
    table.next += 16;
    return reinterpret_cast<GlobalHandle>(id);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* GlobalLockBlock(GlobalHandle handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  Block* block = Find(table, handle);
  if (block == nullptr) return nullptr;
  ++block->locks;
  // A zero-sized block still locks, like on Windows; give it a valid address.
  static unsigned char empty;
  return block->bytes.empty() ? &empty : block->bytes.data();
}

bool GlobalUnlockBlock(GlobalHandle handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  Block* block = Find(table, handle);
  if (block == nullptr || block->locks == 0) return false;
  --block->locks;
  return true;
}

bool GlobalFreeBlock(GlobalHandle handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.blocks.erase(reinterpret_cast<uintptr_t>(handle)) == 1;
}

size_t GlobalBlockSize(GlobalHandle handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  Block* block = Find(table, handle);
  return block == nullptr ? 0 : block->bytes.size();
}

int GlobalLockCount(GlobalHandle handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  Block* block = Find(table, handle);
  return block == nullptr ? 0 : block->locks;
}

}  // namespace tarvo::platform
