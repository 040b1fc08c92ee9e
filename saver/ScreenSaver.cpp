#include "saver/ScreenSaver.h"

#include <cstdio>

#include "platform/app/Application.h"
#include "platform/app/Cursor.h"
#include "platform/app/ForeignWindow.h"
#include "platform/app/SaverPassword.h"
#include "platform/registry/Registry.h"

void TScreenSaver::Loaded() {
  switch (run_.Mode()) {
    case TRunMode::Properties:
      RunProperties();
      break;
    case TRunMode::PasswordChange:
      RunPasswordChange();
      Application().Terminate();
      break;
    case TRunMode::Preview:
      RunPreview();
      break;
    case TRunMode::FullScreen:
      RunFullScreen();
      break;
    case TRunMode::Hosted:
      RunHosted();
      break;
  }
}

void TScreenSaver::RunProperties() {
  if (OnPropertiesRequested) {
    OnPropertiesRequested(*this);
    Application().Terminate();
  } else if (!AboutString.empty()) {
    Application().MessageBox(AboutString);
  }
}

void TScreenSaver::RunPasswordChange() {
  const auto& params = run_.rest;
  ChangeSaverPassword(ParseWindowHandle(params.size() > 1 ? params[1] : std::string()));
}

// The owner becomes a borderless child of window at its size; false when there is no such window.
bool TScreenSaver::FitIntoForeignWindow(unsigned long window) {
  const auto size = QueryForeignWindow(window);
  if (!size) return false;
  TForm& form = Owner();
  form.SetBounds(0, 0, size->width, size->height);
  form.SetBorderStyle(bsNone);
  form.SetParentWindow(window);
  return true;
}

namespace {

// Why window, which exists, cannot hold a preview; none when it may. Inside the desktop's own
// window the preview would cover the screen with no key, click or host's going to end it; inside
// one of ours it would hold itself.
const char* PreviewHostRefusal(unsigned long window) {
  if (!QueryForeignWindow(window)) return nullptr;  // no window: said below, where it is looked for
  if (window == DesktopWindowId()) return "is the desktop";
  if (OwnWindow(window)) return "is one of velmora's own";
  return nullptr;
}

}  // namespace

// With no window to show it in, a preview has nothing to do: the run ends, naming what it was
// given, with a status that tells its host so.
void TScreenSaver::RunPreview() {
  const auto& params = run_.rest;
  const std::string given = params.size() > 1 ? params[1] : std::string();
  const unsigned long handle = ParseWindowHandle(given);
  if (handle == 0) {
    std::fprintf(stderr, "velmora: %s\n", WindowHandleError(params.front(), given).c_str());
    Application().Terminate(2);
    return;
  }
  if (const char* refusal = PreviewHostRefusal(handle)) {
    std::fprintf(stderr, "velmora: window %s %s: it cannot hold the preview\n", given.c_str(), refusal);
    Application().Terminate(1);
    return;
  }
  if (Has(ssoAutoAdjustFormProperties)) {
    if (!FitIntoForeignWindow(handle)) {
      std::fprintf(stderr, "velmora: no window %s to show the preview in\n", given.c_str());
      Application().Terminate(1);
      return;
    }
    Owner().SetCursor(crNone);
    Owner().SetVisible(false);
  }
  if (OnPreview) OnPreview(*this, handle);
}

void TScreenSaver::RunHosted() {
  const unsigned long host = run_.windowId.value_or(0);
  if (!FitIntoForeignWindow(host)) {
    std::fprintf(stderr, "velmora: no window 0x%lx to draw into\n", host);
    Application().Terminate();
    return;
  }
  Owner().SetHostOwnsInput(true);
}

void TScreenSaver::AdjustForFullScreen() {
  TForm& form = Owner();
  if (Has(ssoAutoAdjustFormProperties)) {
    form.SetFormStyle(fsStayOnTop);
    form.SetWindowState(wsMaximized);
    form.SetBorderStyle(bsNone);
  }
  if (Has(ssoAutoHookKeyboardEvents)) {
    form.OnKeyPress = [this](char key) { SaverKeyPress(key); };
    form.KeyPreview = true;
  }
  if (Has(ssoAutoHookMouseEvents)) form.OnMouseMove = [this](int x, int y) { SaverMouseMove(x, y); };
  if (Has(ssoEnhancedMouseMoveDetection)) {
    cursorWatch_ = std::make_unique<TTimer>();
    cursorWatch_->SetInterval(500);
    cursorWatch_->OnTimer = [this] { CursorWatchTick(cursorWatch_.get()); };
    cursorWatch_->SetEnabled(true);
    CursorWatchTick(this);
  }
}

// Only a running instance ends this one: a lock that cannot be taken at all must not keep the
// screen unguarded, so the run goes on without it and says so.
void TScreenSaver::RunFullScreen() {
  try {
    lock_ = TSingleInstanceLock::TryAcquire(kScreenSaverLockName);
    if (!lock_) {
      std::fprintf(stderr, "velmora: another full-screen run is already running (it holds %s); this one ends\n",
                   kScreenSaverLockName);
      Application().Terminate();
      return;
    }
  } catch (const ELockUnavailable& error) {
    std::fprintf(stderr, "velmora: %s; running anyway\n", error.what());
  }
  AdjustForFullScreen();
  if (OnExecute) OnExecute(*this);
  ShowCursor(false);
}

void TScreenSaver::SaverKeyPress(char) { TryEndSaver(); }

void TScreenSaver::SaverMouseMove(int, int) {
  if (mouseMoveGrace_ > 0) {
    --mouseMoveGrace_;
    return;
  }
  TryEndSaver();
}

void TScreenSaver::CursorWatchTick(const void* sender) {
  const TPoint cursor = CursorPos();
  if (sender != this && (cursor.x != lastCursorX_ || cursor.y != lastCursorY_) && TryEndSaver() && cursorWatch_) {
    cursorWatch_->SetEnabled(false);
  }
  lastCursorX_ = cursor.x;
  lastCursorY_ = cursor.y;
}

// A value that cannot be read is reported once: after that it must not keep the user in front of
// a saver that no key ends.
bool TScreenSaver::PasswordRequired() {
  if (passwordSettingUnreadable_) return false;
  TRegistry registry;
  try {
    return registry.OpenKey("Control Panel\\Desktop", false) && registry.ValueExists("ScreenSaveUsePassword") &&
           registry.ReadInteger("ScreenSaveUsePassword") != 0;
  } catch (const ERegistryException&) {
    passwordSettingUnreadable_ = true;
    throw;
  }
}

bool TScreenSaver::TryEndSaver() {
  bool result = true;
  if (OnCloseQuery) {
    OnCloseQuery(*this, result);
    if (!result) return false;
  }
  if (PasswordRequired() && !VerifySaverPassword(Owner()).passed) return false;
  ShowCursor(true);
  Owner().Close();
  return true;
}
