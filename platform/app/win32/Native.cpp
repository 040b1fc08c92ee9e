#include "platform/app/win32/Native.h"

#include <cstdint>
#include <map>
#include <stdexcept>

#include "platform/app/Application.h"

// Sections: our windows and their messages; window classes and children; pixel density; text and
// colours.

// --- our windows and their messages

namespace {

// A property rather than the window's user data: another program's window may hold anything there.
constexpr const wchar_t* kNativeProperty = L"Velmora.NativeWindow";

}  // namespace

NativeWindow::~NativeWindow() {
  if (handle_ != nullptr) DestroyWindow(handle_);
}

NativeWindow* NativeWindow::From(HWND handle) {
  return handle != nullptr ? static_cast<NativeWindow*>(GetPropW(handle, kNativeProperty)) : nullptr;
}

void NativeWindow::Adopt(HWND handle, const char* what) {
  if (handle == nullptr)
    throw std::runtime_error(std::string("cannot make ") + what + ": " + SystemErrorText(GetLastError()));
  handle_ = handle;
  SetPropW(handle, kNativeProperty, this);
  classProcedure_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NativeWindow::Procedure)));
}

LRESULT NativeWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(classProcedure_, handle_, message, wParam, lParam);
}

bool NativeWindow::Notified(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

TColor NativeWindow::Background() const {
  const NativeWindow* parent = handle_ != nullptr ? From(GetAncestor(handle_, GA_PARENT)) : nullptr;
  return parent != nullptr ? parent->Background() : clBtnFace;
}

// Standard controls tell their parent, whichever control of ours that is; the control itself
// knows what to do.
bool NativeWindow::Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const bool fromControl =
      message == WM_COMMAND || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT || message == WM_CTLCOLORBTN;
  if (!fromControl || lParam == 0) return false;
  NativeWindow* control = From(reinterpret_cast<HWND>(lParam));
  return control != nullptr && control != this && control->Notified(message, wParam, lParam, result);
}

LRESULT NativeWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (Reflect(message, wParam, lParam, result)) return result;
  return Default(message, wParam, lParam);
}

// No exception may cross the system's frames between DispatchMessage and here: each is shown by
// the general error handler, and the message counts as handled.
LRESULT CALLBACK NativeWindow::Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  NativeWindow* self = From(handle);
  if (self == nullptr) return DefWindowProcW(handle, message, wParam, lParam);
  LRESULT result = 0;
  try {
    result = self->Message(message, wParam, lParam);
  } catch (const std::exception& error) {
    Application().ShowException(error);
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(handle, kNativeProperty);
    self->handle_ = nullptr;
  }
  return result;
}

HWND HandleOf(const TControl& control) { return dynamic_cast<const NativeWindow&>(control.Native()).Handle(); }

// --- window classes and children

const wchar_t* const kFormClass = L"VelmoraForm";
const wchar_t* const kPanelClass = L"VelmoraPanel";

void RegisterWindowClasses() {
  static bool registered = false;
  if (registered) return;
  for (const wchar_t* name : {kFormClass, kPanelClass}) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A form's window may carry a GL context (a viewer filling the form draws there), made
    // current on the one device context the window keeps for its life.
    windowClass.style = name == kFormClass ? CS_OWNDC : 0;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      throw EWindowSystemUnavailable("cannot register the window classes: " + SystemErrorText(GetLastError()));
    }
  }
  registered = true;
}

HWND CreateChild(const TControl& parent, const wchar_t* windowClass, const std::string& text, DWORD style,
                 DWORD exStyle, TBounds bounds) {
  static INT_PTR nextId = 1000;  // clear of IDOK and IDCANCEL, which the dialog manager sends itself
  return CreateWindowExW(exStyle, windowClass, WideFromUtf8(text).c_str(), WS_CHILD | WS_VISIBLE | style, bounds.left,
                         bounds.top, bounds.width, bounds.height, HandleOf(parent), reinterpret_cast<HMENU>(nextId++),
                         GetModuleHandleW(nullptr), nullptr);
}

HWND HandleFromId(unsigned long id) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(static_cast<LONG>(id))); }

unsigned long IdFromHandle(HWND handle) {
  return static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(handle) & 0xFFFFFFFFu);
}

// --- pixel density

namespace {

// A function of a system library that older systems lack; none there. The library is looked for
// in the system folder alone (a bare name would also be looked for in the program's folder).
template <class Function>
Function* SystemFunction(const wchar_t* library, const char* name) {
  HMODULE module = GetModuleHandleW(library);
  if (module == nullptr) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using GetDpiForWindowFunction = UINT WINAPI(HWND);
using GetDpiForMonitorFunction = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);
using AdjustWindowRectExForDpiFunction = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the density the user chose for the monitor

}  // namespace

// Windows 10 (1607) knows each window's density, Windows 8.1 each monitor's; before, there was
// one density for the whole system, the screen's.
int MonitorDpi(HWND window) {
  static auto* const forWindow = SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
  static auto* const forMonitor = SystemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
  if (forWindow != nullptr) {
    if (const UINT dpi = forWindow(window); dpi != 0) return static_cast<int>(dpi);
  }
  UINT dpiX = 0, dpiY = 0;
  if (forMonitor != nullptr &&
      SUCCEEDED(forMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &dpiX, &dpiY)))
    return static_cast<int>(dpiY);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

RECT FrameForClient(RECT client, DWORD style, DWORD exStyle, int dpi) {
  static auto* const forDpi =
      SystemFunction<AdjustWindowRectExForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (forDpi == nullptr || !forDpi(&client, style, FALSE, exStyle, static_cast<UINT>(dpi)))
    AdjustWindowRectEx(&client, style, FALSE, exStyle);
  return client;
}

// --- text and colours

std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

namespace {

std::string Narrow(UINT codePage, const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(size, '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace

std::string Utf8FromWide(const std::wstring& text) { return Narrow(CP_UTF8, text); }

std::string AnsiFromUtf8(const std::string& text) { return Narrow(CP_ACP, WideFromUtf8(text)); }

std::string SystemErrorText(DWORD error) {
  wchar_t text[512] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, static_cast<DWORD>(std::size(text)), nullptr);
  std::string reason = Utf8FromWide(std::wstring(text, length));
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

// The desktop's colours are numbered with the top bit set, as the forms library had them.
COLORREF ColorRef(TColor color) {
  return (color & 0x80000000u) != 0 ? GetSysColor(static_cast<int>(color & 0xFF)) : static_cast<COLORREF>(color);
}

HBRUSH ColorBrush(TColor color) {
  if ((color & 0x80000000u) != 0) return GetSysColorBrush(static_cast<int>(color & 0xFF));
  static std::map<TColor, HBRUSH> brushes;
  HBRUSH& brush = brushes[color];
  if (brush == nullptr) brush = CreateSolidBrush(ColorRef(color));
  return brush;
}

HBITMAP BitmapFromImage(const Image& picture) {
  if (picture.pixels.empty()) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // rows top to bottom, as the picture has them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) throw std::runtime_error("cannot make a bitmap: " + SystemErrorText(GetLastError()));
  auto* out = static_cast<std::uint8_t*>(bits);
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  for (std::size_t k = 0; k < count; ++k, out += 4) {
    const std::uint8_t* in = picture.pixels.data() + k * picture.channels;
    const bool grey = picture.channels < 3;
    out[0] = in[grey ? 0 : 2];
    out[1] = in[grey ? 0 : 1];
    out[2] = in[0];
    out[3] = picture.channels == 4 ? in[3] : 0xFF;
  }
  return bitmap;
}

// --- TControl's place and visibility

namespace {

// A control's place and size in its parent; a form's place on the screen and the size of its
// client area, the size it was made with (the frame is the system's).
TBounds BoundsOf(HWND handle) {
  RECT window{};
  GetWindowRect(handle, &window);
  if ((GetWindowLongPtrW(handle, GWL_STYLE) & WS_CHILD) != 0) {
    MapWindowPoints(HWND_DESKTOP, GetAncestor(handle, GA_PARENT), reinterpret_cast<POINT*>(&window), 2);
    return {window.left, window.top, window.right - window.left, window.bottom - window.top};
  }
  RECT client{};
  GetClientRect(handle, &client);
  return {window.left, window.top, client.right, client.bottom};
}

}  // namespace

int TControl::Left() const { return BoundsOf(HandleOf(*this)).left; }
int TControl::Top() const { return BoundsOf(HandleOf(*this)).top; }
int TControl::Width() const { return BoundsOf(HandleOf(*this)).width; }
int TControl::Height() const { return BoundsOf(HandleOf(*this)).height; }
bool TControl::Visible() const { return (GetWindowLongPtrW(HandleOf(*this), GWL_STYLE) & WS_VISIBLE) != 0; }

void TControl::SetVisible(bool visible) { ShowWindow(HandleOf(*this), visible ? SW_SHOW : SW_HIDE); }
