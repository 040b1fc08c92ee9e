// The offscreen context needs no X server: DISPLAY, set or not, reachable or not, changes nothing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/gl/OffscreenContext.h"
#include "tests/platform/gl/OffscreenPixels.h"

namespace {

using namespace offscreen_pixels;

TEST(OffscreenGLContext, WorksWhateverDisplayIsSet) {
  // The value is copied because the pointer getenv returns may not stay valid once setenv or
  // unsetenv change the variable. The variable is restored after the loop.
  const char* saved = getenv("DISPLAY");
  const std::optional<std::string> original = saved ? std::optional<std::string>(saved) : std::nullopt;
  // nullptr means DISPLAY is unset. ":12345" names a local display number and "no-such-host:0" a
  // remote host name.
  for (const char* display : {static_cast<const char*>(nullptr), ":12345", "no-such-host:0"}) {
    SCOPED_TRACE(display ? display : "unset");
    if (display) {
      setenv("DISPLAY", display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    OffscreenGLContext context(4, 4);
    EXPECT_FALSE(context.Renderer().empty());
    ClearTo(kBlue);
    EXPECT_EQ(PixelsOtherThan(context.ReadPixels(), kBlue), 0);
  }
  if (original) {
    setenv("DISPLAY", original->c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace
