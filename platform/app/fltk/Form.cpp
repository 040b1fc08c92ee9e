#include "platform/app/Form.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/x.H>

#include <algorithm>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/ForeignWindow.h"
#include "platform/app/Monitors.h"
#include "platform/app/PixelDensity.h"
#include "platform/app/fltk/ForeignWindowX11.h"
#include "platform/app/fltk/FormWindow.h"
#include "platform/app/fltk/Native.h"
#include "platform/app/fltk/WindowCursor.h"
#include "platform/app/fltk/WindowManager.h"

// Sections: the FLTK window; the form's settings; showing and closing.

// --- the FLTK window

FormWindow::FormWindow(TForm& form, int left, int top, int width, int height, int dpi)
    : Fl_Double_Window(left, top, ScaledLength(width, dpi), ScaledLength(height, dpi)), form_(form), dpi_(dpi) {
  copy_label(form.Caption().c_str());
  // Controls keep their place and size from the top-left corner when the form is resized; those
  // that reach the right or bottom edge stretch with it.
  resizable(new Fl_Box(w() - 1, h() - 1, 1, 1));
  end();
  callback(WindowCallback);
}

void FormWindow::SetIcons(const Image& large, const Image& small) {
  const Image* pictures[] = {&large, &small};
  const Fl_RGB_Image* images[2] = {};
  for (int k = 0; k < 2; ++k) {
    if (pictures[k]->pixels.empty()) return;
    iconPixels_[k] = *pictures[k];
    icons_[k] = std::make_unique<Fl_RGB_Image>(iconPixels_[k].pixels.data(), iconPixels_[k].width,
                                               iconPixels_[k].height, iconPixels_[k].channels);
    images[k] = icons_[k].get();
  }
  icons(images, 2);
}

void FormWindow::FollowHost(unsigned long host) {
  if (!hostFollower_) hostFollower_ = std::make_unique<THostWindow>(*this, host);
}

namespace {

// The first control in tab order below group that takes the focus (the last one, backwards).
// Controls clipped away by their parent still count: they are in the tab order.
bool FocusEdge(Fl_Group& group, bool forward) {
  const int count = group.children();
  for (int k = 0; k < count; ++k) {
    Fl_Widget& child = *group.child(forward ? k : count - 1 - k);
    if (!child.visible()) continue;
    Fl_Group* inner = child.as_group();
    if (inner != nullptr ? FocusEdge(*inner, forward) : child.take_focus() != 0) return true;
  }
  return false;
}

bool IsTab(int event) { return event == FL_KEYBOARD && Fl::event_key() == FL_Tab && !Fl::event_state(FL_CTRL | FL_ALT); }

}  // namespace

int FormWindow::handle(int event) {
  const int handled = Fl_Double_Window::handle(event);
  // FLTK's own Tab moves within the nested panels and stops at either end; the form's tab order
  // goes round, so Tab after the last control comes back to the first.
  if (!handled && IsTab(event)) return FocusEdge(*this, !Fl::event_state(FL_SHIFT)) ? 1 : 0;
  if (event == FL_MOVE && !handled && form_.OnMouseMove) form_.OnMouseMove(Fl::event_x(), Fl::event_y());
  if (event == FL_MOUSEWHEEL && !handled && form_.OnMouseWheel) {
    return form_.OnMouseWheel(-120 * Fl::event_dy(), Fl::event_x(), Fl::event_y()) ? 1 : 0;
  }
  return handled;
}

void FormWindow::resize(int left, int top, int width, int height) {
  const bool resized = width != w() || height != h();
  Fl_Double_Window::resize(left, top, width, height);
  if (resized && form_.OnResize) form_.OnResize();
}

// Escape does not close a form (only a button marked as cancel would); the close box does.
void FormWindow::WindowCallback(Fl_Widget* widget, void*) {
  if (Fl::event() == FL_CLOSE) static_cast<FormWindow*>(widget)->form_.Close();
}

// --- the form's settings

namespace {

FormWindow& WindowOf(const TForm& form) { return dynamic_cast<FormWindow&>(form.Native()); }

}  // namespace

TForm::TForm(int left, int top, int width, int height, const std::string& caption, TFormScaling scaling)
    : TControl(nullptr), caption_(caption) {
  const int dpi = scaling == fsPixelDensity ? DisplayDpi() : kDesignDpi;
  SetNative(std::make_unique<FormWindow>(*this, left, top, width, height, dpi));
}

void TForm::SetColor(TColor color) { WindowOf(*this).color(FltkColor(color)); }

void TForm::SetIcons(const Image& large, const Image& small) { WindowOf(*this).SetIcons(large, small); }

void TForm::SetBounds(int left, int top, int width, int height) { WindowOf(*this).resize(left, top, width, height); }

// --- showing and closing

namespace {

// FLTK spans a full-screen window over the monitors at its four edges (and everything between),
// by itself without a window manager, through the window manager with one that can.
void SpanEveryMonitor(Fl_Window& window, const std::vector<TBounds>& monitors) {
  const auto first = [&monitors](auto comesBefore) {
    return static_cast<int>(std::min_element(monitors.begin(), monitors.end(), comesBefore) - monitors.begin());
  };
  const int top = first([](const TBounds& a, const TBounds& b) { return a.top < b.top; });
  const int bottom = first([](const TBounds& a, const TBounds& b) { return a.top + a.height > b.top + b.height; });
  const int left = first([](const TBounds& a, const TBounds& b) { return a.left < b.left; });
  const int right = first([](const TBounds& a, const TBounds& b) { return a.left + a.width > b.left + b.width; });
  window.fullscreen_screens(top, bottom, left, right);
  window.fullscreen();
}

// A window manager that cannot span a window over several monitors would keep it on one: the
// window then covers the desktop as one no window manager looks after, and takes the keys itself.
// FLTK moves a new window onto the one monitor it overlaps most, so it is put back once shown.
void CoverDesktop(Fl_Window& window) {
  const TBounds desktop = DesktopBounds(DesktopMonitors());
  window.resize(desktop.left, desktop.top, desktop.width, desktop.height);
  if (fl_xid(&window) != 0) {
    XMoveResizeWindow(fl_display, fl_xid(&window), desktop.left, desktop.top, desktop.width, desktop.height);
  }
}

// A window manager honours full screen only on a resizable window, and only when asked before the
// window is mapped (asking later makes a new X window and loses its GL context). A borderless one
// covers every monitor.
void ApplyWindowSettings(const TForm& form, Fl_Window& window) {
  if (form.BorderStyle() == bsNone) window.border(0);
  if (form.BorderStyle() == bsDialog) window.size_range(window.w(), window.h(), window.w(), window.h());
  if (form.WindowState() != wsMaximized) return;
  const std::vector<TBounds> monitors = form.BorderStyle() == bsNone ? DesktopMonitors() : std::vector<TBounds>{};
  if (monitors.size() < 2) {
    window.fullscreen();
  } else if (WindowManagerRuns() && !WindowManagerSpansMonitors()) {
    window.set_override();
    CoverDesktop(window);
  } else {
    SpanEveryMonitor(window, monitors);
  }
}

// FLTK names only the windows a window manager looks after; the preview window and a full-screen
// window on a display without a window manager are override-redirect and would stay nameless
// to tools that find windows by name.
void NameOverrideWindow(Fl_Window& window) {
  if (window.label() != nullptr && fl_xid(&window) != 0) XStoreName(fl_display, fl_xid(&window), window.label());
}

}  // namespace

// A parent window gone before the form could show inside it ends the run: the form would have
// nowhere to be.
void TForm::Show() {
  FormWindow& window = WindowOf(*this);
  if (!window.shown()) {
    if (parentWindow_ != 0) {
      window.border(0);
      if (!ShowInside(window, parentWindow_)) {
        Application().Terminate();
        return;
      }
    } else {
      ApplyWindowSettings(*this, window);
      window.show();
      AskFrameButtons(window, borderStyle_ == bsSizeable, (borderIcons_ & biMinimize) != 0,
                      (borderIcons_ & biMaximize) != 0);
      if (formStyle_ == fsStayOnTop) {
        AskStayOnTop(window);
        AskForFocus(window);
      }
      if (window.override()) {
        CoverDesktop(window);
        GrabKeys(window);
      }
    }
  } else {
    window.show();
  }
  SetWindowCursor(window, cursor_);
  if (hostOwnsInput_ && parentWindow_ != 0) window.FollowHost(parentWindow_);
  NameOverrideWindow(window);
  // The first control in tab order takes the focus now, not when a window manager (if there is
  // one) gets round to focusing the window.
  if (!window.contains(Fl::focus())) window.take_focus();
}

bool TForm::Showing() const { return WindowOf(*this).shown() != 0; }

void TForm::Close() {
  if (OnCloseQuery && !OnCloseQuery()) return;
  WindowOf(*this).hide();
  if (Application().MainForm() == this) Application().Terminate();
}

TModalResult TForm::ShowModal() {
  modalResult_ = mrNone;
  FormWindow& window = WindowOf(*this);
  window.set_modal();
  Show();
  while (window.shown()) Fl::wait();
  return modalResult_;
}

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (result != mrNone) WindowOf(*this).hide();
}
