#pragma once
// The Win32 side of windows and controls: every control's native part is a window of ours (a
// NativeWindow) that is found again from its handle. Its messages come to Message under the
// general error handler, and the notifications a standard control sends its parent come back to
// the control's own NativeWindow.
#include <windows.h>
// windows.h names MessageBoxA MessageBox, which would rename TApplication's.
#undef MessageBox

#include <string>

#include "platform/app/Control.h"
#include "platform/image/Image.h"

class NativeWindow : public TNativeControl {
 public:
  NativeWindow() = default;
  ~NativeWindow() override;

  // None once the window is destroyed (by us, or with a parent of another program's).
  HWND Handle() const { return handle_; }
  // The window of ours with this handle; none for another program's window.
  static NativeWindow* From(HWND handle);

  virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
  // A notification this control sent its parent (WM_COMMAND, WM_CTLCOLOR...); false: unhandled.
  virtual bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The colour this window's children stand on: the parent's, unless the window paints its own.
  virtual TColor Background() const;
  // The form that holds this window now shows at dpi: a control takes its place, size and font
  // for it anew (its parent has already done so).
  virtual void ShowAtDensity(int /*dpi*/) {}

 protected:
  // Takes over a window just made: its messages come here from now on. what names the window in
  // the error thrown when it could not be made.
  void Adopt(HWND handle, const char* what);
  // The window class's own handling.
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  HWND handle_ = nullptr;
  WNDPROC classProcedure_ = nullptr;
};

// The control's window; none once it is destroyed.
HWND HandleOf(const TControl& control);

// Registers the window classes of forms and panels once; throws EWindowSystemUnavailable when the
// system refuses.
void RegisterWindowClasses();
extern const wchar_t* const kFormClass;
extern const wchar_t* const kPanelClass;

// A child window of parent at bounds (parent pixels), visible, with an id of its own (the dialog
// manager presses buttons by id); throws when it cannot be made.
HWND CreateChild(const TControl& parent, const wchar_t* windowClass, const std::string& text, DWORD style,
                 DWORD exStyle, TBounds bounds);

// The density of the monitor the window is on, in dots per inch, as the system gives it to a
// program that follows each monitor's density; the system's one density on systems older than
// that (Windows before 8.1).
int MonitorDpi(HWND window);
// The window rectangle around that client rectangle, for a frame of these styles drawn at dpi (the
// frame's metrics grow with the density on systems that draw frames per monitor).
RECT FrameForClient(RECT client, DWORD style, DWORD exStyle, int dpi);

// Window handles travel as numbers ("/p 1234"): a handle's value fits 32 bits, sign-extended.
HWND HandleFromId(unsigned long id);
unsigned long IdFromHandle(HWND handle);

// Text crosses into Windows as UTF-16 (the program's text is UTF-8), or into the "A" functions in
// the ANSI code page.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
std::string AnsiFromUtf8(const std::string& text);
// The text of a system error code, without its line break.
std::string SystemErrorText(DWORD error);

COLORREF ColorRef(TColor color);
// A brush of that colour, kept for the life of the process.
HBRUSH ColorBrush(TColor color);

// A 32-bit top-down DIB section of picture (alpha from a 4-channel picture, else opaque); none for
// an empty picture. The caller deletes it.
HBITMAP BitmapFromImage(const Image& picture);

// Waits for the next message of the thread and handles it: the form's key preview, the dialog
// manager's keys, then the window it is for.
void ProcessNextMessage();
