// The built modules as a host sees them: names, export and import tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "host/DriverInterface.h"
#include "tests/windows/support/ModuleFiles.h"

namespace tarvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using windows_testing::ExportedNames;
using windows_testing::ImportedLibraries;
using windows_testing::ProgramFolder;

// Loads the built driver and host library by full path and compares what their export and import
// tables name with what the two sides expect of each other. The fixture keeps each loaded module
// until TearDown, since the tables are read through its handle. Library names are compared in
// lower case where only identity matters, because Windows ignores case in module names.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The mingw runtime DLLs that a dynamically linked build would need beside it.
bool IsMingwRuntime(const std::string& library) {
  // rfind from position 0 can only match at the start, so this tests a prefix and a name with a
  // version suffix, such as libstdc++-6.dll, is found too.
  std::string name = Lower(library);
  return name.rfind("libstdc++", 0) == 0 || name.rfind("libgcc", 0) == 0 ||
         name.rfind("libwinpthread", 0) == 0;
}

class LoadedModule : public ::testing::Test {
 protected:
  // Gives null after recording a failure, so each test still has to stop on null itself.
  HMODULE Load(const char* name) {
    HMODULE module = LoadLibraryA((ProgramFolder() + name).c_str());
    EXPECT_NE(module, nullptr) << name << ": error " << GetLastError();
    if (module != nullptr) loaded_.push_back(module);
    return module;
  }
  void TearDown() override {
    // Each successful load raised the module's reference count by one and is undone once here.
    for (HMODULE module : loaded_) FreeLibrary(module);
  }

 private:
  std::vector<HMODULE> loaded_;
};

TEST_F(LoadedModule, DriverExportsOnlyItDriverUndecorated) {
  HMODULE driver = Load(kDriverModuleName);
  ASSERT_NE(driver, nullptr);
  // ElementsAre demands exactly this one name, so an extra or a decorated export fails.
  EXPECT_THAT(ExportedNames(driver), ElementsAre("IT_Driver"));
  EXPECT_NE(GetProcAddress(driver, kItDriverSymbol), nullptr);
  // The host finds the module's resources by this name.
  EXPECT_EQ(GetModuleHandleA("Tarvo.hdi"), driver);
  EXPECT_EQ(GetModuleHandleA("TARVO.HDI"), driver);
}

TEST_F(LoadedModule, DriverImportsTheHostLibraryByName) {
  HMODULE driver = Load(kDriverModuleName);
  ASSERT_NE(driver, nullptr);
  bool found = false;
  for (const auto& library : ImportedLibraries(driver)) {
    EXPECT_FALSE(IsMingwRuntime(library.name)) << library.name;
    // The search ignores case, but the spelling is then checked exactly.
    if (Lower(library.name) != "hdidriver.dll") continue;
    found = true;
    EXPECT_EQ(library.name, "HDIDriver.dll");
    EXPECT_THAT(library.functions, IsSupersetOf({"VemuGetAppFullPath"}));
    // Apart from the one named function, imports from the host library must start with HT_.
    for (const std::string& function : library.functions)
      EXPECT_TRUE(function.rfind("HT_", 0) == 0 || function == "VemuGetAppFullPath") << function;
  }
  // Without this the test would pass when the library is not imported at all, as the loop would
  // check nothing.
  EXPECT_TRUE(found);
}

TEST_F(LoadedModule, HostLibraryExportsTheHostFunctions) {
  HMODULE host = Load("HDIDriver.dll");
  ASSERT_NE(host, nullptr);
  // Further exports are allowed here, unlike in the driver.
  EXPECT_THAT(ExportedNames(host),
              IsSupersetOf({"HT_DefaultDeviceCapabilities", "HT_WritePaperFile", "HT_Malloc",
                            "HT_Free", "VemuGetAppFullPath"}));
  for (const auto& library : ImportedLibraries(host))
    EXPECT_FALSE(IsMingwRuntime(library.name)) << library.name;
}

}  // namespace
}  // namespace tarvo
