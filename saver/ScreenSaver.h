#pragma once
// The screen-saver component: applies the run's mode to its owner form when the form has loaded,
// ends a full-screen run on a character key (and, with the options that ask for it, on mouse
// movement), and holds the single-instance lock for the run.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/Component.h"
#include "platform/app/SingleInstanceLock.h"
#include "platform/app/Timer.h"
#include "saver/RunOptions.h"

enum TScreenSaverOption : unsigned {
  ssoAutoAdjustFormProperties = 1u << 0,
  ssoAutoHookKeyboardEvents = 1u << 1,
  ssoAutoHookMouseEvents = 1u << 2,
  ssoEnhancedMouseMoveDetection = 1u << 3,
};
using TScreenSaverOptions = unsigned;  // a set of TScreenSaverOption bits
inline constexpr TScreenSaverOptions kDefaultScreenSaverOptions =
    ssoAutoAdjustFormProperties | ssoAutoHookKeyboardEvents | ssoEnhancedMouseMoveDetection;  // 11

// The lock a full-screen run holds; a second full-screen run finds it taken and ends. A run that
// cannot take it for another reason says so and goes on without it.
inline constexpr const char* kScreenSaverLockName = "Velmora::ScreenSaver";

class TScreenSaver : public TComponent {
 public:
  // run: the run's configuration; it must outlive the component.
  TScreenSaver(TForm& owner, const TRunOptions& run) : TComponent(owner), run_(run) {}

  TScreenSaverOptions Options = kDefaultScreenSaverOptions;
  std::string AboutString;
  std::function<void(TScreenSaver& sender)> OnPropertiesRequested;
  std::function<void(TScreenSaver& sender)> OnExecute;
  std::function<void(TScreenSaver& sender, unsigned long previewWindow)> OnPreview;
  std::function<void(TScreenSaver& sender, bool& canClose)> OnCloseQuery;

  // The run-mode dispatch: the run's mode decides which of the runs below applies.
  void Loaded() override;

  void RunProperties();
  void RunPasswordChange();
  void RunPreview();
  void RunFullScreen();
  // Inside a screen-saver host's window (the run's windowId), at its size. The host owns the
  // window, the input and the ending: no lock, no cursor change. A window that is gone ends the
  // run with a message on stderr.
  void RunHosted();

  // The close query; true when the saver is ending (the cursor is then shown and the owner
  // closed). A set "ScreenSaveUsePassword" asks the system's saver password where the system has
  // one, and a wrong or cancelled password keeps the saver running. A value that is not an
  // integer throws ERegistryException the first time; the next query ends the saver without
  // reading it again.
  bool TryEndSaver();
  void SaverKeyPress(char key);
  void SaverMouseMove(int x, int y);
  // sender: the timer, or this component for the first call that only records the position.
  void CursorWatchTick(const void* sender);

  int MouseMoveGrace() const { return mouseMoveGrace_; }
  bool HoldsLock() const { return lock_ != nullptr; }

 private:
  bool Has(TScreenSaverOption option) const { return (Options & option) != 0; }
  void AdjustForFullScreen();
  bool FitIntoForeignWindow(unsigned long window);
  bool PasswordRequired();

  const TRunOptions& run_;
  int mouseMoveGrace_ = 5;
  bool passwordSettingUnreadable_ = false;
  std::unique_ptr<TSingleInstanceLock> lock_;
  std::unique_ptr<TTimer> cursorWatch_;
  int lastCursorX_ = 0;
  int lastCursorY_ = 0;
};
