// A stand-in for the Screen Saver Settings' preview pane, for the end-to-end tests under Wine: a
// frameless window of the given client size, dark blue so that anything drawn over it shows. It
// prints its handle as a decimal number (what `velmora.scr /p` takes), then a line each time the
// window's first child window changes ("child WIDTHxHEIGHT visible", "child WIDTHxHEIGHT hidden",
// "no child"): under Wine the picture a window of another process draws inside it reaches no
// screenshot (not the X server's, not PrintWindow, not BitBlt), so the tests see the child this
// way. It destroys the window as soon as the file named on its command line exists ("destroyed");
// the process then stays until it is killed, so that a saver that ends has seen the window go,
// not the process.
//
// preview-host.exe WIDTH HEIGHT DESTROY_FILE
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kClassName = "VelmoraPreviewHost";
constexpr UINT kPollMilliseconds = 50;

HWND hostWindow = nullptr;
const char* destroyFile = nullptr;

std::string ChildState() {
  const HWND child = GetWindow(hostWindow, GW_CHILD);
  if (child == nullptr) return "no child";
  RECT client{};
  GetClientRect(child, &client);
  return "child " + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
         (IsWindowVisible(child) ? " visible" : " hidden");
}

void ReportChildChange() {
  static std::string reported = "no child";
  const std::string state = ChildState();
  if (state == reported) return;
  reported = state;
  std::printf("%s\n", state.c_str());
  std::fflush(stdout);
}

void CALLBACK Poll(HWND, UINT, UINT_PTR timer, DWORD) {
  ReportChildChange();
  if (GetFileAttributesA(destroyFile) == INVALID_FILE_ATTRIBUTES) return;
  KillTimer(nullptr, timer);
  DestroyWindow(hostWindow);
  std::printf("destroyed\n");
  std::fflush(stdout);
}

HWND CreateHostWindow(int width, int height) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = CreateSolidBrush(RGB(0, 0, 96));
  windowClass.lpszClassName = kClassName;
  if (RegisterClassA(&windowClass) == 0) return nullptr;
  return CreateWindowExA(0, kClassName, "Velmora preview host", WS_POPUP | WS_VISIBLE, 100, 100, width, height,
                         nullptr, nullptr, windowClass.hInstance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[1]) <= 0 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: preview-host WIDTH HEIGHT DESTROY_FILE\n");
    return 2;
  }
  destroyFile = argv[3];
  hostWindow = CreateHostWindow(std::atoi(argv[1]), std::atoi(argv[2]));
  if (hostWindow == nullptr) {
    std::fprintf(stderr, "preview-host: cannot create the window (error %lu)\n", GetLastError());
    return 1;
  }
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hostWindow)));
  std::fflush(stdout);
  SetTimer(nullptr, 0, kPollMilliseconds, Poll);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
