/*
 * Runs one driver object from creation to release. Create passes a registrar to the module's entry
 * function, and the driver that registers itself there serves all later calls. Settings travel as
 * byte vectors on this side and as global memory blocks on the driver's side, so each transfer
 * copies. The session keeps only a reference to its module, which must outlive it.
 */
#include "tools/hostkit/DriverSession.h"

#include <cstring>

#include "platform/GlobalMemory.h"

namespace tarvo::hostkit {

std::unique_ptr<DriverSession> DriverSession::Create(const DriverModule& module,
                                                     std::string& error) {
  std::unique_ptr<DriverSession> session(new DriverSession(module, std::make_unique<Registrar>()));
  int32_t created = module.entry()(kActionCreate, session->registrar_.get());
  // Success takes both a nonzero answer and a registered driver.
  if (created == 0 || session->registrar_->driver() == nullptr) {
    error = "the driver module " + module.path() + " created no driver";
    return nullptr;
  }
  session->driver_ = session->registrar_->driver();
  return session;
}

DriverSession::~DriverSession() {
  // The body runs before the members are destroyed, so the registrar is still alive while the
  // driver is released.
  ReleaseRecord record{registrar_.get(), driver_};
  module_.entry()(kActionDestroy, &record);
}

std::string DriverSession::DeviceName() const {
  const char* name = driver_->GetDeviceName();
  return name != nullptr ? name : "";
}

SettingsBytes DriverSession::DefaultSettings() const {
  GlobalHandle handle = driver_->GetDefaultSettingsHandle();
  // The handle stays the driver's: copy, never free.
  platform::GlobalLock lock(handle);
  if (!lock) return {};
  const auto* bytes = static_cast<const unsigned char*>(lock.data());
  return SettingsBytes(bytes, bytes + platform::GlobalBlockSize(handle));
}

bool DriverSession::LoadSettings(const SettingsBytes& block) {
  if (block.empty()) return false;
  GlobalHandle handle = platform::GlobalAllocate(block.size());
  if (handle == nullptr) return false;
  {
    platform::GlobalLock lock(handle);
    if (lock) std::memcpy(lock.data(), block.data(), block.size());
  }
  // The inner scope has already dropped the lock, so the driver receives an unlocked handle. The
  // block is freed here whatever the driver answers.
  bool loaded = driver_->SettingsFromHandle(handle) != 0;
  platform::GlobalFreeBlock(handle);
  return loaded;
}

SettingsBytes DriverSession::ReadSettings() const {
  // The driver only fills a block whose driver-extra size matches its own.
  SettingsBytes block = DefaultSettings();
  if (block.empty()) return {};
  GlobalHandle handle = platform::GlobalAllocate(block.size());
  if (handle == nullptr) return {};
  SettingsBytes result;
  {
    platform::GlobalLock lock(handle);
    if (lock) {
      // The default bytes give the driver a block with the sizes it expects; it then overwrites
      // them in place.
      std::memcpy(lock.data(), block.data(), block.size());
      if (driver_->SettingsToHandle(handle) != 0) {
        const auto* bytes = static_cast<const unsigned char*>(lock.data());
        result.assign(bytes, bytes + block.size());
      }
    }
  }
  // Freed only after the inner scope has released its lock and the result has been copied.
  platform::GlobalFreeBlock(handle);
  return result;
}

std::vector<PaperSize> DriverSession::Papers() const {
  // The first call, without a buffer, asks only for the count; the second fills that many records.
  int32_t count = driver_->DeviceCapabilities(kCapabilityPapers, nullptr, nullptr);
  if (count <= 0) return {};
  std::vector<PaperSize> papers(static_cast<size_t>(count));
  // What the filling call answers is not part of the contract; the count is.
  driver_->DeviceCapabilities(kCapabilityPapers, papers.data(), nullptr);
  // Forces an end on each name, so reading one as a C string stays within its array.
  for (PaperSize& paper : papers) paper.name[sizeof paper.name - 1] = 0;
  return papers;
}

bool LoadDriver(const std::string& path, LoadedDriver& loaded, std::string& error) {
  // The old session must go first, because its destructor calls into the old module. If only
  // creating the driver fails, the new module stays loaded.
  loaded.session.reset();
  loaded.module = DriverModule::Load(path, error);
  if (loaded.module) loaded.session = DriverSession::Create(*loaded.module, error);
  return loaded.session != nullptr;
}

bool LoadDefaultDriver(LoadedDriver& loaded, std::string& error) {
  // Same order as in LoadDriver, for the same reason.
  loaded.session.reset();
  loaded.module = LoadDefaultDriverModule(error);
  if (loaded.module) loaded.session = DriverSession::Create(*loaded.module, error);
  return loaded.session != nullptr;
}

}  // namespace tarvo::hostkit
