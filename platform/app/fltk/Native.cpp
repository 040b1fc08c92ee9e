/*
 * Links controls to their FLTK widgets by casting each control's native part to a widget or group.
 * Also converts parent-relative positions, colours, cursors and modifier state into FLTK's terms.
 * Reads the desktop's text density from the X resource database. A widget in a form window takes
 * that form's density, and any other widget falls back to the design density.
 */
#include "platform/app/fltk/Native.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>

#include "platform/app/PixelDensity.h"
#include "platform/app/fltk/FormWindow.h"

Fl_Widget& WidgetOf(const TControl& control) { return dynamic_cast<Fl_Widget&>(control.Native()); }

int FormDpi(Fl_Widget& widget) {
  const Fl_Window* window = widget.as_window() != nullptr ? widget.as_window() : widget.window();
  const auto* form = dynamic_cast<const FormWindow*>(window);
  return form != nullptr ? form->Dpi() : kDesignDpi;
}

// The desktop keeps its resources in a property of the root window, which the display read when it
// was opened; a value that is no number counts as unset.
int DisplayDpi() {
  fl_open_display();
  const char* resources = XResourceManagerString(fl_display);
  if (resources == nullptr) return kDesignDpi;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
    dpi = std::strtod(value.addr, nullptr);
  XrmDestroyDatabase(database);
  constexpr double kDensest = 10.0 * kDesignDpi;  // beyond that, not a density but a slip
  // For example, Xft.dpi "144" gives 144 and "120.6" rounds to 121. "96", "abc" (read as 0) and
  // "1000" (above 960) all give 96.
  return dpi > kDesignDpi && dpi <= kDensest ? static_cast<int>(std::lround(dpi)) : kDesignDpi;
}

Fl_Group& GroupOf(const TControl& control) { return dynamic_cast<Fl_Group&>(control.Native()); }

int WindowX(const TControl& parent, int left) {
  Fl_Group& group = GroupOf(parent);
  // A window's direct children already sit in window coordinates, but inside a panel the panel's
  // own offset is added: a panel at x 10 and left 5 give 15.
  return group.as_window() != nullptr ? left : group.x() + left;
}

int WindowY(const TControl& parent, int top) {
  Fl_Group& group = GroupOf(parent);
  return group.as_window() != nullptr ? top : group.y() + top;
}

Fl_Color FltkColor(TColor color) {
  if (color == clBtnFace) return FL_BACKGROUND_COLOR;
  // The red value is taken from the low byte, then green, then blue, so 0x0000FF gives pure red.
  // clBtnFace instead follows FLTK's theme background.
  return fl_rgb_color(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Fl_Cursor FltkCursor(TCursor cursor) {
  switch (cursor) {
    case crNone: return FL_CURSOR_NONE;
    case crHandPoint: return FL_CURSOR_HAND;
    case crDefault: break;
  }
  return FL_CURSOR_DEFAULT;
}

TShiftState EventShiftState() {
  const int state = Fl::event_state();
  TShiftState shift = 0;
  if (state & FL_SHIFT) shift |= ssShift;
  if (state & FL_ALT) shift |= ssAlt;
  if (state & FL_CTRL) shift |= ssCtrl;
  // FLTK numbers the right button 3 and the middle one 2, hence this order.
  if (state & FL_BUTTON1) shift |= ssLeft;
  if (state & FL_BUTTON3) shift |= ssRight;
  if (state & FL_BUTTON2) shift |= ssMiddle;
  return shift;
}

int TControl::Left() const { return WidgetOf(*this).x(); }
int TControl::Top() const { return WidgetOf(*this).y(); }
int TControl::Width() const { return WidgetOf(*this).w(); }
int TControl::Height() const { return WidgetOf(*this).h(); }
bool TControl::Visible() const { return WidgetOf(*this).visible() != 0; }

void TControl::SetVisible(bool visible) {
  Fl_Widget& widget = WidgetOf(*this);
  if (visible) {
    widget.show();
  } else {
    widget.hide();
  }
}
