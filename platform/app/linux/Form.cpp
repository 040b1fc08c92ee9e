#include "platform/app/Form.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/x.H>

#include "platform/app/Application.h"
#include "platform/app/Cursor.h"
#include "platform/app/ForeignWindow.h"
#include "platform/app/linux/HostWindow.h"
#include "platform/app/linux/WindowManager.h"

TForm::TForm(int left, int top, int width, int height, const char* caption)
    : Fl_Double_Window(left, top, width, height, caption) {
  // Controls keep their place and size from the top-left corner when the form is resized; those
  // that reach the right or bottom edge stretch with it.
  resizable(new Fl_Box(width - 1, height - 1, 1, 1));
  end();
  callback(WindowCallback);
}

// Controls go first: a viewer still refers to the scene that a component owns.
TForm::~TForm() {
  hostFollower_.reset();
  clear();
  components_.clear();
}

void TForm::LoadedAll() {
  for (auto& component : components_) component->Loaded();
}

void TForm::PreviewKeyPress(char key) {
  if (KeyPreview && OnKeyPress) OnKeyPress(key);
}

// A window manager honours full screen only on a resizable window, and only when asked before the
// window is mapped (asking later makes a new X window and loses its GL context).
void TForm::ApplyWindowSettings() {
  if (borderStyle_ == bsNone) border(0);
  if (windowState_ == wsMaximized) fullscreen();
}

void TForm::ShowInsideParent() {
  border(0);
  set_override();
  Fl_Double_Window::show();
  ReparentInto(*this, parentWindow_);
}

namespace {

// FLTK names only the windows a window manager looks after; the preview window and a full-screen
// window on a display without a window manager are override-redirect and would stay nameless
// to tools that find windows by name.
void NameOverrideWindow(Fl_Window& window) {
  if (window.label() != nullptr && fl_xid(&window) != 0) XStoreName(fl_display, fl_xid(&window), window.label());
}

}  // namespace

void TForm::Show() {
  if (!shown()) {
    if (parentWindow_ != 0) {
      ShowInsideParent();
    } else {
      ApplyWindowSettings();
      Fl_Double_Window::show();
      if (formStyle_ == fsStayOnTop) {
        AskStayOnTop(*this);
        AskForFocus(*this);
      }
    }
  } else {
    Fl_Double_Window::show();
  }
  SetWindowCursor(*this, cursorShape_);
  if (hostOwnsInput_ && parentWindow_ != 0 && !hostFollower_) hostFollower_ = std::make_unique<THostWindow>(*this, parentWindow_);
  NameOverrideWindow(*this);
  // The first control in tab order takes the focus now, not when a window manager (if there is
  // one) gets round to focusing the window.
  if (!contains(Fl::focus())) take_focus();
}

void TForm::Close() {
  if (OnCloseQuery && !OnCloseQuery()) return;
  hide();
  if (Application().MainForm() == this) Application().Terminate();
}

TModalResult TForm::ShowModal() {
  modalResult_ = mrNone;
  set_modal();
  Show();
  while (shown()) Fl::wait();
  return modalResult_;
}

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (result != mrNone) hide();
}

int TForm::handle(int event) {
  const int handled = Fl_Double_Window::handle(event);
  if (event == FL_MOVE && !handled && OnMouseMove) OnMouseMove(Fl::event_x(), Fl::event_y());
  if (event == FL_MOUSEWHEEL && !handled && OnMouseWheel) {
    return OnMouseWheel(-120 * Fl::event_dy(), Fl::event_x(), Fl::event_y()) ? 1 : 0;
  }
  return handled;
}

// Escape does not close a form (only a button marked as cancel would); the close box does.
void TForm::WindowCallback(Fl_Widget* widget, void*) {
  if (Fl::event() == FL_CLOSE) static_cast<TForm*>(widget)->Close();
}
