// velmora.scr's still against the Linux program's at the same time and size (the test before this
// one made that one with the Linux build's program): the same scene from the same files, drawn
// through WGL and GDI's fonts here and through EGL and FreeType there, both on Mesa's llvmpipe.
#include <gtest/gtest.h>

#include <string>

#include "platform/image/Image.h"
#include "tests/scene/FlagPicture.h"
#include "tests/support/win32/ChildProcess.h"

namespace {

TEST(LinuxStill, AgreesWithTheWindowsOneWithinTheReferenceThresholds) {
  const std::string windowsStill = test_support::BesideTest("windows-still.png");
  test_support::ChildProcess saver(test_support::BesideTest(VELMORA_PROGRAM_FROM_TEST),
                                   {"--snapshot", windowsStill, "--size", "320x180", "--time", "7.854", "--clock",
                                    "12:34:56", "--text", "Your 3D text"});
  ASSERT_EQ(saver.WaitExit(60000), 0u) << saver.Output();
  const Image linuxStill = ReadPngFile(test_support::BesideTest("linux-still.png"));
  const Image windows = ReadPngFile(windowsStill);
  EXPECT_TRUE(AgreesWithReference(windows, linuxStill, {0, 0})) << "the whole picture, the clock's corner included";
  EXPECT_TRUE(AgreesWithReference(windows, linuxStill, {80, 55})) << "the clock's corner left out";
}

}  // namespace
