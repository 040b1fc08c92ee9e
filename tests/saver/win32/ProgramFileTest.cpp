// What velmora.scr carries for the system's own lists, read from the file as Explorer and the
// Screen Saver Settings read it: the name the list shows (string 1) and the icon Explorer shows
// for the file, at each size the system asks for.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "tests/support/win32/ChildProcess.h"

namespace {

struct ModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleResources = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

ModuleResources ResourcesOfTheProgram() {
  const std::string program = test_support::BesideTest(VELMORA_PROGRAM_FROM_TEST);
  ModuleResources module(LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) ADD_FAILURE() << program << ": cannot be opened for its resources (error " << GetLastError() << ")";
  return module;
}

TEST(ProgramFile, NamesItselfForTheScreenSaverList) {
  const ModuleResources module = ResourcesOfTheProgram();
  ASSERT_TRUE(module);
  char name[64] = {};
  ASSERT_GT(LoadStringA(module.get(), 1, name, sizeof name), 0);
  EXPECT_STREQ(name, "Velmora");
}

TEST(ProgramFile, CarriesAnIconAtTheSizesTheSystemAsksFor) {
  const ModuleResources module = ResourcesOfTheProgram();
  ASSERT_TRUE(module);
  EXPECT_NE(FindResourceA(module.get(), MAKEINTRESOURCEA(1), RT_GROUP_ICON), nullptr) << "no icon group 1";
  for (const int side : {16, 32}) {
    SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side));
    const auto icon = static_cast<HICON>(LoadImageA(module.get(), MAKEINTRESOURCEA(1), IMAGE_ICON, side, side, 0));
    ASSERT_NE(icon, nullptr) << "error " << GetLastError();
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_NE(GetObjectA(info.hbmColor, sizeof colour, &colour), 0);
    EXPECT_EQ(colour.bmWidth, side);
    EXPECT_EQ(colour.bmHeight, side);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
