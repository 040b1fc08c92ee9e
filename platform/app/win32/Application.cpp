#include "platform/app/Application.h"

#include <string>

#include "platform/app/win32/FormWindow.h"
#include "platform/app/win32/Native.h"

namespace {

constexpr const char* kTitle = "Velmora";

// The character as the forms library gave it: 8 bits in the system's ANSI code page ("?" for one
// that has none there).
char AnsiCharacter(WPARAM utf16) {
  const wchar_t wide = static_cast<wchar_t>(utf16);
  char ansi = '?';
  WideCharToMultiByte(CP_ACP, 0, &wide, 1, &ansi, 1, nullptr, nullptr);
  return ansi;
}

// Key preview: a form that asks for it sees character keys before the focused control does. True
// when the key is done with (the form has gone).
bool PreviewKey(FormWindow& window, WPARAM character) {
  Application().Guarded([&] { window.Form().PreviewKeyPress(AnsiCharacter(character)); });
  return !window.Form().Showing();
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

// A form with controls that take the focus is a dialog: the dialog manager has Tab and
// Shift+Tab, Enter and Escape (which then make no characters). A form without, the saver's, sees
// every character key.
//
// A message another thread or process sends (the host's window going, the session ending) is
// handled while waiting, not returned: the caller looks again at what it changed after each one.
void ProcessNextMessage() {
  MSG message{};
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    return;
  }
  if (message.message == WM_QUIT) {
    Application().Terminate();
    return;
  }
  FormWindow* form = FormWindow::Containing(message.hwnd);
  if (form != nullptr && message.message == WM_CHAR && PreviewKey(*form, message.wParam)) return;
  if (form != nullptr && IsKeyMessage(message.message) && form->HasTabStops() &&
      IsDialogMessageW(form->Handle(), &message)) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void TApplication::Initialize() { RegisterWindowClasses(); }

void TApplication::Run() {
  TForm* main = MainForm();
  if (terminated_ || main == nullptr) return;
  main->Show();
  while (!terminated_ && main->Showing()) ProcessNextMessage();
}

// Owned by the active window of ours, so that it stands above a form that stays on top, and the
// form has the keyboard back when the box closes.
void TApplication::MessageBox(const std::string& text) {
  MessageBoxA(GetActiveWindow(), AnsiFromUtf8(text).c_str(), kTitle, MB_OK | MB_SETFOREGROUND);
}
