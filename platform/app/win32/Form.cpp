#include "platform/app/Form.h"

// First: windows.h, with its MessageBox macro undone before Application.h is read.
#include "platform/app/win32/FormWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/app/Application.h"

// Sections: the form's window; the form's settings; showing and closing.

// --- the form's window

namespace {

constexpr DWORD kStartStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kStartExStyle = WS_EX_CONTROLPARENT;

// The window rectangle at left, top (its frame's corner, as the forms library placed forms) whose
// client area has that size, for the window's frame at the density of its monitor.
RECT FrameAround(HWND handle, int left, int top, int width, int height) {
  const RECT frame = FrameForClient({0, 0, width, height}, static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE)),
                                    static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE)), MonitorDpi(handle));
  return {left, top, left + frame.right - frame.left, top + frame.bottom - frame.top};
}

HICON IconFromImage(const Image& picture) {
  HBITMAP color = BitmapFromImage(picture);
  // All zero: the colour bitmap's alpha alone says what shows.
  HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

BOOL CALLBACK FindTabStop(HWND child, LPARAM found) {
  const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
  if ((style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) != (WS_TABSTOP | WS_VISIBLE)) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

struct IdSearch {
  int id;
  HWND found;
};

BOOL CALLBACK FindId(HWND child, LPARAM search) {
  auto& wanted = *reinterpret_cast<IdSearch*>(search);
  if (GetDlgCtrlID(child) != wanted.id) return TRUE;
  wanted.found = child;
  return FALSE;
}

}  // namespace

// The window is made at its designed size first: until it exists, the monitor it will lie on, and
// so its density, are unknown.
FormWindow::FormWindow(TForm& form, int left, int top, int width, int height, TFormScaling scaling)
    : form_(form), scaling_(scaling) {
  RegisterWindowClasses();
  Adopt(CreateWindowExW(kStartExStyle, kFormClass, WideFromUtf8(form.Caption()).c_str(), kStartStyle, left, top, width,
                        height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr),
        "the form's window");
  if (scaling_ == fsPixelDensity) dpi_ = MonitorDpi(Handle());
  clientSize_ = {ScaledLength(width, dpi_), ScaledLength(height, dpi_)};
  SetClientBounds(left, top, clientSize_.cx, clientSize_.cy);
}

FormWindow::~FormWindow() {
  for (HICON icon : icons_) {
    if (icon != nullptr) DestroyIcon(icon);
  }
}

FormWindow* FormWindow::Containing(HWND handle) {
  for (HWND at = handle; at != nullptr; at = GetAncestor(at, GA_PARENT)) {
    if (auto* form = dynamic_cast<FormWindow*>(From(at))) return form;
  }
  return nullptr;
}

void FormWindow::SetColor(TColor color) {
  color_ = color;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void FormWindow::SetIcons(const Image& large, const Image& small) {
  const Image* pictures[] = {&large, &small};
  const WPARAM kinds[] = {ICON_BIG, ICON_SMALL};
  for (int k = 0; k < 2; ++k) {
    if (pictures[k]->pixels.empty()) return;
    HICON icon = IconFromImage(*pictures[k]);
    SendMessageW(Handle(), WM_SETICON, kinds[k], reinterpret_cast<LPARAM>(icon));
    if (icons_[k] != nullptr) DestroyIcon(icons_[k]);
    icons_[k] = icon;
  }
}

// One tip window serves every control of the form; it watches the controls' mouse messages itself.
void FormWindow::AddHint(HWND control, const std::string& hint) {
  if (tips_ == nullptr) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (tips_ == nullptr) throw std::runtime_error("cannot make the tip window: " + SystemErrorText(GetLastError()));
  }
  std::wstring text = WideFromUtf8(hint);
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;  // what the common controls of every version accept
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetAncestor(control, GA_PARENT);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text.data();
  SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FormWindow::SetClientBounds(int left, int top, int width, int height) {
  const RECT frame = FrameAround(Handle(), left, top, width, height);
  SetWindowPos(Handle(), nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

bool FormWindow::HasTabStops() const {
  HWND found = nullptr;
  EnumChildWindows(Handle(), FindTabStop, reinterpret_cast<LPARAM>(&found));
  return found != nullptr;
}

void FormWindow::FocusFirstControl() {
  HWND first = nullptr;
  EnumChildWindows(Handle(), FindTabStop, reinterpret_cast<LPARAM>(&first));
  if (first == nullptr) {  // the keys are the form's own
    SetFocus(Handle());
    return;
  }
  SetFocus(first);
  if ((SendMessageW(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) SendMessageW(first, EM_SETSEL, 0, -1);
}

// The dialog manager presses a button by its id, and tells the form only the id when the button
// is not a direct child of the form.
void FormWindow::Pressed(WORD id) {
  IdSearch search{id, nullptr};
  EnumChildWindows(Handle(), FindId, reinterpret_cast<LPARAM>(&search));
  NativeWindow* control = From(search.found);
  LRESULT ignored = 0;
  if (control != nullptr) {
    control->Notified(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(search.found), ignored);
  }
}

bool FormWindow::ShowInside(HWND parent) {
  RECT client{};
  if (!IsWindow(parent) || !GetClientRect(parent, &client)) return false;
  SetWindowLongPtrW(Handle(), GWL_STYLE, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  if (SetParent(Handle(), parent) == nullptr) return false;
  SetWindowPos(Handle(), HWND_TOP, 0, 0, client.right, client.bottom, SWP_FRAMECHANGED | SWP_NOACTIVATE);
  return true;
}

namespace {

struct Stretch {
  HWND form;
  SIZE before;
  SIZE after;
};

// Controls keep their place and size from the top-left corner when the form is resized; those
// that reach the right or bottom edge stretch with it (the scene's viewer fills the form).
BOOL CALLBACK StretchAtEdges(HWND child, LPARAM stretch) {
  const auto& [form, before, after] = *reinterpret_cast<const Stretch*>(stretch);
  if (GetAncestor(child, GA_PARENT) != form) return TRUE;
  RECT bounds{};
  GetWindowRect(child, &bounds);
  MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&bounds), 2);
  if (bounds.left < before.cx && bounds.right >= before.cx) bounds.right += after.cx - before.cx;
  if (bounds.top < before.cy && bounds.bottom >= before.cy) bounds.bottom += after.cy - before.cy;
  SetWindowPos(child, nullptr, 0, 0, std::max(0L, bounds.right - bounds.left), std::max(0L, bounds.bottom - bounds.top),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

}  // namespace

void FormWindow::Resized() {
  RECT client{};
  GetClientRect(Handle(), &client);
  if (client.right == clientSize_.cx && client.bottom == clientSize_.cy) return;
  Stretch stretch{Handle(), clientSize_, {client.right, client.bottom}};
  EnumChildWindows(Handle(), StretchAtEdges, reinterpret_cast<LPARAM>(&stretch));
  clientSize_ = {client.right, client.bottom};
  if (form_.OnResize) form_.OnResize();
}

namespace {

// Parents before their children: a label keeps inside its parent's new edges.
void ShowDescendantsAtDensity(HWND parent, int dpi) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (NativeWindow* control = NativeWindow::From(child)) control->ShowAtDensity(dpi);
    ShowDescendantsAtDensity(child, dpi);
  }
}

}  // namespace

// The window first: its new size stretches the controls at its edges, which then take their
// places anew from their designed ones.
void FormWindow::DensityChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowDescendantsAtDensity(Handle(), dpi);
  InvalidateRect(Handle(), nullptr, TRUE);
}

namespace {

bool ClientAreaMessage(UINT message) {
  switch (message) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return true;
    default: return false;
  }
}

}  // namespace

LRESULT FormWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  if (occupant_ != nullptr && ClientAreaMessage(message) && IsWindowVisible(occupant_->Handle()))
    return occupant_->Message(message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:  // the close box, Alt+F4, taskkill
      form_.Close();
      return 0;
    case WM_DESTROY:  // not ours: with the window of another program that held it
      if (Application().MainForm() == &form_) Application().Terminate();
      break;

    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) Resized();
      break;
    case WM_DPICHANGED:  // a form that keeps its pixels keeps its size too
      if (scaling_ != fsPixelDensity) break;
      DensityChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(Handle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, ColorBrush(color_));
      return 1;
    }
    case WM_MOUSEMOVE:
      if (form_.OnMouseMove) form_.OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_MOUSEWHEEL: {
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // screen pixels
      ScreenToClient(Handle(), &at);
      if (form_.OnMouseWheel && form_.OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), at.x, at.y)) return 0;
      break;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && form_.FormCursor() != crDefault) {
        SetCursor(form_.FormCursor() == crNone ? nullptr : LoadCursorA(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_COMMAND:
      if (lParam == 0 || From(reinterpret_cast<HWND>(lParam)) == nullptr) {
        Pressed(LOWORD(wParam));
        return 0;
      }
      break;
    case DM_GETDEFID: {  // what Enter presses: the focused push button, else the default one
      HWND focus = GetFocus();
      const bool buttonFocused =
          focus != nullptr && IsChild(Handle(), focus) &&
          (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
      HWND button = buttonFocused ? focus : defaultButton_;
      return button != nullptr ? MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID) : 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Handle(), focus)) lastFocus_ = focus;
      } else if (lastFocus_ != nullptr && IsChild(Handle(), lastFocus_)) {
        SetFocus(lastFocus_);
      } else {
        FocusFirstControl();
      }
      return 0;
    default: break;
  }
  return NativeWindow::Message(message, wParam, lParam);
}

// --- the form's settings

namespace {

FormWindow& WindowOf(const TForm& form) { return dynamic_cast<FormWindow&>(form.Native()); }

}  // namespace

TForm::TForm(int left, int top, int width, int height, const std::string& caption, TFormScaling scaling)
    : TControl(nullptr), caption_(caption) {
  SetNative(std::make_unique<FormWindow>(*this, left, top, width, height, scaling));
}

void TForm::SetColor(TColor color) { WindowOf(*this).SetColor(color); }

void TForm::SetIcons(const Image& large, const Image& small) { WindowOf(*this).SetIcons(large, small); }

void TForm::SetBounds(int left, int top, int width, int height) {
  WindowOf(*this).SetClientBounds(left, top, width, height);
}

// --- showing and closing

namespace {

DWORD FrameStyle(const TForm& form) {
  const TBorderIcons icons = form.BorderIcons();
  const DWORD systemMenu = (icons & biSystemMenu) != 0 ? WS_SYSMENU : 0;
  switch (form.BorderStyle()) {
    case bsNone: return WS_POPUP;
    case bsDialog: return WS_POPUP | WS_CAPTION | systemMenu;
    case bsSizeable: break;
  }
  return WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | systemMenu | ((icons & biMinimize) != 0 ? WS_MINIMIZEBOX : 0) |
         ((icons & biMaximize) != 0 ? WS_MAXIMIZEBOX : 0);
}

// A borderless maximised form covers the virtual screen, every monitor and the task bars; a framed
// one is maximised by the system. The client area keeps its size otherwise.
void ApplyWindowSettings(const TForm& form, HWND handle) {
  const DWORD exStyle = kStartExStyle | (form.BorderStyle() == bsDialog ? WS_EX_DLGMODALFRAME : 0);
  SetWindowLongPtrW(handle, GWL_STYLE, FrameStyle(form) | WS_CLIPCHILDREN);
  SetWindowLongPtrW(handle, GWL_EXSTYLE, exStyle);
  HWND layer = form.FormStyle() == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST;
  RECT frame{};
  if (form.WindowState() == wsMaximized && form.BorderStyle() == bsNone) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    frame = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  } else {
    frame = FrameAround(handle, form.Left(), form.Top(), form.Width(), form.Height());
  }
  SetWindowPos(handle, layer, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

int ShowCommand(const TForm& form) {
  return form.WindowState() == wsMaximized && form.BorderStyle() != bsNone ? SW_SHOWMAXIMIZED : SW_SHOW;
}

}  // namespace

// A parent window gone before the form could show inside it ends the run: the form would have
// nowhere to be. Inside a host that owns the input, the form takes none (it is disabled, and
// clicks and keys are the host's).
void TForm::Show() {
  FormWindow& window = WindowOf(*this);
  HWND handle = window.Handle();
  if (handle == nullptr) return;
  if (!Showing()) {
    if (parentWindow_ != 0) {
      if (!window.ShowInside(HandleFromId(parentWindow_))) {
        Application().Terminate();
        return;
      }
      EnableWindow(handle, hostOwnsInput_ ? FALSE : TRUE);
    } else {
      ApplyWindowSettings(*this, handle);
    }
  }
  ShowWindow(handle, parentWindow_ != 0 ? SW_SHOWNA : ShowCommand(*this));
  if (parentWindow_ == 0) SetForegroundWindow(handle);
  UpdateWindow(handle);
  // Inside another program's window the keyboard stays where that program has it.
  if (parentWindow_ == 0 && GetFocus() != handle && !IsChild(handle, GetFocus())) window.FocusFirstControl();
}

bool TForm::Showing() const {
  HWND handle = WindowOf(*this).Handle();
  return handle != nullptr && (GetWindowLongPtrW(handle, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TForm::Close() {
  if (OnCloseQuery && !OnCloseQuery()) return;
  if (HWND handle = WindowOf(*this).Handle()) ShowWindow(handle, SW_HIDE);
  if (Application().MainForm() == this) Application().Terminate();
}

namespace {

BOOL CALLBACK DisableOthers(HWND window, LPARAM state) {
  auto& [modal, disabled] = *reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(state);
  if (window != modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    disabled.push_back(window);
  }
  return TRUE;
}

}  // namespace

// The thread's other windows take no input while the form is up, as with a dialog box.
TModalResult TForm::ShowModal() {
  modalResult_ = mrNone;
  std::pair<HWND, std::vector<HWND>> state{WindowOf(*this).Handle(), {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOthers, reinterpret_cast<LPARAM>(&state));
  Show();
  while (Showing() && !Application().Terminated()) ProcessNextMessage();
  for (HWND window : state.second) EnableWindow(window, TRUE);
  return modalResult_;
}

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (result != mrNone) {
    if (HWND handle = WindowOf(*this).Handle()) ShowWindow(handle, SW_HIDE);
  }
}
