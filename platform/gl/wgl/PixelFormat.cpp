/*
 * Builds the base pixel-format descriptor for WGL contexts and sets the driver's closest match on
 * a device context, turning each failure into an exception.
 */
#include "platform/gl/wgl/PixelFormat.h"

#include <stdexcept>
#include <string>

PIXELFORMATDESCRIPTOR OpenGLPixelFormat(DWORD extraFlags) {
  PIXELFORMATDESCRIPTOR wanted{};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | extraFlags;
  wanted.iPixelType = PFD_TYPE_RGBA;
  wanted.cColorBits = 24;
  wanted.cDepthBits = 24;
  wanted.iLayerType = PFD_MAIN_PLANE;
  return wanted;
}

void SetOpenGLPixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& wanted, const char* what) {
  // The lambda is only called on failure, so GetLastError reports the call that just failed.
  const auto failed = [what](const char* call) {
    return std::runtime_error(std::string(call) + " (" + what + ") failed: Windows error " +
                              std::to_string(GetLastError()));
  };
  // The result is the closest format the driver has, not necessarily an exact match; 0 means none.
  const int format = ChoosePixelFormat(dc, &wanted);
  if (format == 0) throw failed("ChoosePixelFormat");
  if (!SetPixelFormat(dc, format, &wanted)) throw failed("SetPixelFormat");
}
