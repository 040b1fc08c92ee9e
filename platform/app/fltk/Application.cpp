#include "platform/app/Application.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/app/fltk/FormWindow.h"
#include "platform/app/fltk/WindowManager.h"

namespace {

constexpr const char* kTitle = "Velmora";

// Key preview: a form that asks for it sees character keys before the focused control does.
bool PreviewKey(Fl_Window* window) {
  if (window == nullptr || Fl::event_text() == nullptr || Fl::event_text()[0] == '\0') return false;
  auto* form = dynamic_cast<FormWindow*>(window->top_window());
  if (form == nullptr) return false;
  form->Form().PreviewKeyPress(Fl::event_text()[0]);
  return !form->shown();
}

int DispatchGuarded(int event, Fl_Window* window) {
  try {
    if (event == FL_KEYBOARD && PreviewKey(window)) return 1;
    return Fl::handle_(event, window);
  } catch (const std::exception& error) {
    Application().ShowException(error);
    return 1;
  }
}

// FLTK's own messages go out under the program's name; the one a user can act on says how.
void ReportToolkitError(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = text;
  if (message == "Insufficient GL support") {
    message += ": the X server offers no OpenGL visual with double buffering and a depth buffer; install Mesa's "
               "OpenGL drivers (on Debian: libgl1-mesa-dri and libglx-mesa0), or use an X server with GLX";
  }
  std::fprintf(stderr, "velmora: %s\n", message.c_str());
}

// FLTK's own attempt ends the process with "Can't open display", which tells a user nothing.
void OpenDisplay() {
  if (fl_display != nullptr) return;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const std::string name = XDisplayName(nullptr);
    throw EWindowSystemUnavailable(name.empty() ? "no X display: DISPLAY is not set"
                                                : "cannot open the X display \"" + name + "\"");
  }
  fl_open_display(display);
}

}  // namespace

void TApplication::Initialize() {
  OpenDisplay();
  Fl::error = ReportToolkitError;
  Fl::event_dispatch(DispatchGuarded);
  Fl_Tooltip::enable(1);
  fl_message_title_default(kTitle);
}

// A request to end that came while the forms were being made (a signal, seen through the event
// loop) is taken before the main form is shown: making its GL context and drawing its first frame
// would keep the request waiting. Nothing is shown yet, so the check draws nothing.
void TApplication::Run() {
  TForm* main = MainForm();
  if (!terminated_) Fl::check();
  if (terminated_ || main == nullptr) return;
  main->Show();
  while (!terminated_ && main->Showing()) Fl::wait();
}

// The window that had the keyboard takes it back when the box closes: a full-screen saver that
// ends on a key must not be left without it.
void TApplication::MessageBox(const std::string& text) {
  Fl_Window* owner = Fl::focus() != nullptr ? Fl::focus()->top_window() : Fl::first_window();
  fl_alert("%s", text.c_str());
  if (owner != nullptr && owner->shown()) TakeFocusBack(*owner);
}
