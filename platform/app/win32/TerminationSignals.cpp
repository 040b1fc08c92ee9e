#include "platform/app/TerminationSignals.h"

#include <atomic>
#include <system_error>

#include "platform/app/win32/Native.h"

namespace {

constexpr const wchar_t* kWindowClass = L"VelmoraTermination";

// The hidden window of the present object, for the console's handler thread.
std::atomic<HWND> requestWindow{nullptr};

// On a thread of the system's: the loop's thread is told, and the process lives on to end itself.
BOOL WINAPI ConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  HWND window = requestWindow.load();
  return window != nullptr && PostMessageW(window, WM_CLOSE, 0, 0) ? TRUE : FALSE;
}

LRESULT CALLBACK RequestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<std::function<void()>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const bool request = message == WM_CLOSE || (message == WM_ENDSESSION && wParam != 0);
  if (!request || self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  (*self)();
  return 0;
}

HWND MakeRequestWindow() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = RequestProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  // Top-level, not message-only: taskkill and the end of the session reach top-level windows alone.
  return CreateWindowExW(0, kWindowClass, L"Velmora", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

}  // namespace

TTerminationSignals::TTerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  HWND window = MakeRequestWindow();
  if (window == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "the termination window");
  }
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&onSignal_));
  source_ = reinterpret_cast<std::intptr_t>(window);
  requestWindow = window;
  SetConsoleCtrlHandler(ConsoleControl, TRUE);
}

TTerminationSignals::~TTerminationSignals() {
  SetConsoleCtrlHandler(ConsoleControl, FALSE);
  requestWindow = nullptr;
  DestroyWindow(reinterpret_cast<HWND>(source_));
}
