#pragma once
// The FLTK side of windows and controls: every control's native part is also an FLTK widget
// (a class deriving from both), placed in its parent's FLTK group.
#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "platform/app/Control.h"

// The control's FLTK widget.
Fl_Widget& WidgetOf(const TControl& control);
// The FLTK group of a control that holds others (a panel or a window).
Fl_Group& GroupOf(const TControl& control);
// FLTK places every widget in window coordinates; the forms library placed them in the parent's.
int WindowX(const TControl& parent, int left);
int WindowY(const TControl& parent, int top);
Fl_Color FltkColor(TColor color);
Fl_Cursor FltkCursor(TCursor cursor);
// The buttons and modifier keys of FLTK's current event.
TShiftState EventShiftState();
