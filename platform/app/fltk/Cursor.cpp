/*
 * Keeps one count of cursor shows minus hides for the whole process. Each change reapplies every
 * window's cursor: form windows get their form's cursor, and other windows get the default one.
 */
#include "platform/app/Cursor.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/app/fltk/FormWindow.h"
#include "platform/app/fltk/Native.h"
#include "platform/app/fltk/WindowCursor.h"

namespace {

// A negative count hides the cursor in every window, so one hide after one show (count 0) shows it
// again.
int displayCount = 0;

}  // namespace

int ShowCursor(bool show) {
  displayCount += show ? 1 : -1;
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    const auto* form = dynamic_cast<const FormWindow*>(window);
    SetWindowCursor(*window, form != nullptr ? form->Form().FormCursor() : crDefault);
  }
  return displayCount;
}

bool CursorHidden() { return displayCount < 0; }

TPoint CursorPos() {
  TPoint point;
  Fl::get_mouse(point.x, point.y);
  return point;
}

void SetWindowCursor(Fl_Window& window, TCursor cursor) {
  window.cursor(CursorHidden() ? FL_CURSOR_NONE : FltkCursor(cursor));
}
