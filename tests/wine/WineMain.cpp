// The Wine end-to-end tests want the Windows build and a Wine prefix made for them; without
// either they say what to do instead of failing test by test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "WineSaverTest.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string build = wine_e2e::WindowsBuild();
  const char* prefix = std::getenv("WINEPREFIX");
  if (build.empty() || !std::filesystem::exists(build + "/velmora.scr") || prefix == nullptr ||
      !std::filesystem::exists(std::string(prefix) + "/system.reg")) {
    std::fprintf(stderr,
                 "wine_e2e_tests: set VELMORA_WINDOWS_BUILD to the Windows build folder (with velmora.scr) and "
                 "WINEPREFIX to a Wine prefix made for the tests; tools/run-windows-tests.sh does both\n");
    return 2;
  }
  // Quiet Wine, and no offer to install Mono or Gecko, which nothing here needs.
  setenv("WINEDEBUG", "-all", 1);
  setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
  return RUN_ALL_TESTS();
}
