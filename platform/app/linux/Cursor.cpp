/*
 * Keeps one display count for the whole process. ShowCursor moves it by one and sets the cursor
 * again on each open window (a TForm's own cursor, or the default for other windows);
 * SetWindowCursor shows no cursor while the count is below zero.
 */
#include "platform/app/Cursor.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/app/Form.h"

namespace {

int displayCount = 0;

}  // namespace

int ShowCursor(bool show) {
  displayCount += show ? 1 : -1;
  for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
    const auto* form = dynamic_cast<const TForm*>(window);
    SetWindowCursor(*window, form != nullptr ? form->FormCursor() : FL_CURSOR_DEFAULT);
  }
  return displayCount;
}

bool CursorHidden() { return displayCount < 0; }

void SetWindowCursor(Fl_Window& window, Fl_Cursor shape) {
  window.cursor(CursorHidden() ? FL_CURSOR_NONE : shape);
}
