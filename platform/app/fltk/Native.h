#pragma once
// The FLTK side of windows and controls: every control's native part is also an FLTK widget
// (a class deriving from both), placed in its parent's FLTK group.
#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "platform/app/Control.h"

// The control's FLTK widget.
Fl_Widget& WidgetOf(const TControl& control);
// The density the form holding widget shows its designed pixels at (96 outside a form's window).
int FormDpi(Fl_Widget& widget);
// The display's density as the desktop sets it for text (the X resource Xft.dpi) when above 96
// (and sane); else 96, the density forms are designed at. Opens the display.
int DisplayDpi();
// The FLTK group of a control that holds others (a panel or a window).
Fl_Group& GroupOf(const TControl& control);
// FLTK places every widget in window coordinates; the forms library placed them in the parent's.
int WindowX(const TControl& parent, int left);
int WindowY(const TControl& parent, int top);
Fl_Color FltkColor(TColor color);
Fl_Cursor FltkCursor(TCursor cursor);
// The buttons and modifier keys of FLTK's current event.
TShiftState EventShiftState();
