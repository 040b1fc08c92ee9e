// What velmora.scr carries for the system's own lists, read from the file as Explorer and the
// Screen Saver Settings read it: the name the list shows (string 1), the icon Explorer shows for
// the file at each size the system asks for, its version information, and the manifest the
// loader reads (pixel density, the controls' visual style, the Windows versions it knows).
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/win32/ChildProcess.h"

namespace {

// Deleter for the handle below, so the loaded file is freed even when a test leaves early through
// a failed ASSERT.
struct ModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleResources = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

// Loads the program as a data and image-resource file, so its resources can be read without
// running any of its code. On failure it records a non-fatal failure with the error code and
// returns an empty handle, so each caller still needs ASSERT_TRUE(module) before using it.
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
  // LoadStringA returns the number of characters copied, and 0 when string 1 is absent; a longer
  // name would be cut to the 63 characters the buffer holds.
  ASSERT_GT(LoadStringA(module.get(), 1, name, sizeof name), 0);
  EXPECT_STREQ(name, "Velmora");
}

TEST(ProgramFile, CarriesAnIconAtTheSizesTheSystemAsksFor) {
  const ModuleResources module = ResourcesOfTheProgram();
  ASSERT_TRUE(module);
  // Checked on its own first, so that a missing group gets a plain message instead of only
  // LoadImage's error code.
  EXPECT_NE(FindResourceA(module.get(), MAKEINTRESOURCEA(1), RT_GROUP_ICON), nullptr) << "no icon group 1";
  for (const int side : {16, 32}) {
    SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side));
    // With flags 0 the size asked for is used as given; the check below reads the size of the
    // colour bitmap that the returned icon carries.
    const auto icon = static_cast<HICON>(LoadImageA(module.get(), MAKEINTRESOURCEA(1), IMAGE_ICON, side, side, 0));
    ASSERT_NE(icon, nullptr) << "error " << GetLastError();
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_NE(GetObjectA(info.hbmColor, sizeof colour, &colour), 0);
    EXPECT_EQ(colour.bmWidth, side);
    EXPECT_EQ(colour.bmHeight, side);
    // GetIconInfo hands back bitmaps the caller owns, so both are deleted along with the icon on
    // every pass.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

// Returns an empty string when there is no manifest or it cannot be locked, so the caller's one
// empty check covers both. The text is taken by SizeofResource, since the resource need not end in
// a NUL.
std::string ManifestOf(HMODULE module) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  if (found == nullptr) return {};
  const auto* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return text == nullptr ? std::string() : std::string(text, SizeofResource(module, found));
}

TEST(ProgramFile, ItsManifestAsksForPerMonitorDensityAndTheControlsVisualStyle) {
  const ModuleResources module = ResourcesOfTheProgram();
  ASSERT_TRUE(module);
  const std::string manifest = ManifestOf(module.get());
  ASSERT_FALSE(manifest.empty()) << "no manifest (resource 1 of type 24)";
  // Each part is matched as a literal substring, so quoting, attribute order and spacing must
  // match exactly; the trailing '<' makes the element's whole text count.
  for (const char* part : {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor<",
                           "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true<",
                           "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                           "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << "missing " << part << " in\n" << manifest;
  }
}

// Looks a named string up under one fixed language and code-page block. It returns empty when the
// string is missing or has zero length, so EXPECT_EQ shows an empty value instead of reading a
// null pointer.
std::string VersionString(const std::vector<char>& info, const char* name) {
  char* value = nullptr;
  UINT length = 0;
  const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0) return {};
  return value;
}

TEST(ProgramFile, CarriesItsVersionAndADescription) {
  const std::string program = test_support::BesideTest(VELMORA_PROGRAM_FROM_TEST);
  // A size of 0 means the file has no version resource, which leaves the vector empty.
  std::vector<char> info(GetFileVersionInfoSizeA(program.c_str(), nullptr));
  ASSERT_FALSE(info.empty()) << "no version information";
  ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
  EXPECT_EQ(VersionString(info, "FileVersion"), VELMORA_VERSION);
  EXPECT_EQ(VersionString(info, "ProductVersion"), VELMORA_VERSION);
  EXPECT_EQ(VersionString(info, "ProductName"), "Velmora");
  EXPECT_EQ(VersionString(info, "FileDescription"), "Velmora 3D screen saver");
  EXPECT_EQ(VersionString(info, "LegalCopyright"), VELMORA_COPYRIGHT);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  // Builds major.minor.build from the fixed block and ignores its fourth number, so
  // VELMORA_VERSION must have exactly three parts: words 0x00010002 and 0x00030000 give "1.2.3".
  const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
                              "." + std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, VELMORA_VERSION);
}

}  // namespace
