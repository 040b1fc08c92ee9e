#pragma once
// The application object: the forms it creates, the message loop (FLTK's; on Windows the thread's
// message queue), termination and the general error handler.
//
// Every event FLTK dispatches (on Windows, every window message), every timer and idle step and
// every FormCreate runs under the general error handler: an exception that escapes is shown in a
// message box (and written to stderr as one line) and the program goes on.
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Form.h"

// The window system cannot be reached (on X: no display); what() says which one was asked for.
class EWindowSystemUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TApplication {
 public:
  // The one application object of the process.
  static TApplication& Instance();

  // Connects to the window system and installs the error handler around its event dispatch.
  // Throws EWindowSystemUnavailable when there is no window system to connect to.
  void Initialize();

  // Creates a form: its constructor builds and sets up its components, then each component's
  // after-load call, then FormCreate under the error handler. The application owns the form until
  // it ends; the first form created is the main form.
  template <class F, class... Args>
  F& CreateForm(Args&&... args) {
    auto form = std::make_unique<F>(std::forward<Args>(args)...);
    F& result = *form;
    forms_.push_back(std::move(form));
    FinishCreating(result);
    return result;
  }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  // Shows the main form (unless termination was asked for) and dispatches events until the main
  // form is hidden or Terminate is called.
  void Run();
  // exitCode: the process's exit status once the loop has ended (0 unless a failure set it).
  void Terminate(int exitCode = 0) {
    terminated_ = true;
    if (exitCode != 0) exitCode_ = exitCode;
  }
  bool Terminated() const { return terminated_; }
  int ExitCode() const { return exitCode_; }

  // The general error handler: stderr, and a message box unless they are switched off.
  void ShowException(const std::exception& error);
  // A run inside another program's window has nobody to close a message box: its errors go to
  // stderr alone.
  void SetErrorMessageBoxes(bool show) { errorMessageBoxes_ = show; }
  // Runs call under the general error handler.
  void Guarded(const std::function<void()>& call);
  // A modal message box titled with the application's title.
  void MessageBox(const std::string& text);

  // Forms are freed in reverse order of creation.
  void DestroyForms();

 private:
  TApplication() = default;
  void FinishCreating(TForm& form);

  std::vector<std::unique_ptr<TForm>> forms_;
  bool terminated_ = false;
  int exitCode_ = 0;
  bool errorMessageBoxes_ = true;
};

inline TApplication& Application() { return TApplication::Instance(); }
