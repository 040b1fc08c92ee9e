/*
 * Builds the form controls on FLTK widgets. Each constructor turns the designed bounds from
 * parent-relative into window coordinates, sets the font and adds itself to the parent. Panels,
 * group boxes, labels and pictures draw clipped to their own box. Labels and buttons share the
 * hand-cursor tracking, which goes through SetWindowCursor and so follows the process's cursor
 * display count.
 */
#include "platform/app/Controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <climits>

#include "platform/app/Cursor.h"
#include "platform/app/linux/Fonts.h"

// Sections: placement and fonts; panels; labels; pictures; buttons; edit boxes.

namespace {

// FLTK places every widget in window coordinates; the forms library placed them in the parent's.
int AbsoluteX(Fl_Group& parent, int left) { return parent.as_window() != nullptr ? left : parent.x() + left; }
// Example: top 10 inside a group at y 40 gives y 50; inside a window it stays 10.
int AbsoluteY(Fl_Group& parent, int top) { return parent.as_window() != nullptr ? top : parent.y() + top; }

void ApplyFont(Fl_Widget& widget, const TFontSpec& font) {
  widget.labelfont(FormFont(font.family, font.bold));
  widget.labelsize(FontPixels(font.height));
  widget.labelcolor(font.color);
}

// A widget not yet in a window has no cursor to set.
void SetCursorFor(Fl_Widget& widget, Fl_Cursor shape) {
  if (Fl_Window* window = widget.window()) SetWindowCursor(*window, shape);
}

// Hover cursor handling shared by labels and buttons: true when the event was a hover change.
bool TrackHandCursor(Fl_Widget& widget, bool hand, int event) {
  // Returning 1 for FL_ENTER is what makes FLTK later send this widget FL_LEAVE.
  if (!hand || (event != FL_ENTER && event != FL_LEAVE)) return false;
  SetCursorFor(widget, event == FL_ENTER ? FL_CURSOR_HAND : FL_CURSOR_DEFAULT);
  return true;
}

}  // namespace

// --- panels

TPanel::TPanel(Fl_Group& parent, TBounds bounds, Fl_Boxtype boxType, Fl_Color color)
    : Fl_Group(AbsoluteX(parent, bounds.left), AbsoluteY(parent, bounds.top), bounds.width, bounds.height) {
  // Fl_Group's constructor makes the new group current; end() stops later widgets from landing in
  // it.
  end();
  box(boxType);
  this->color(color);
  parent.add(this);
}

void TPanel::draw() {
  // Children that reach past the panel's edges are cut off at them.
  fl_push_clip(x(), y(), w(), h());
  Fl_Group::draw();
  fl_pop_clip();
}

// Controls clipped away stay out of reach of the mouse, as they are out of sight.
int TPanel::handle(int event) {
  const bool pointerEvent = event == FL_PUSH || event == FL_MOVE || event == FL_ENTER || event == FL_DRAG ||
                            event == FL_RELEASE || event == FL_MOUSEWHEEL;
  if (pointerEvent && !Fl::event_inside(this)) return 0;
  return Fl_Group::handle(event);
}

TGroupBox::TGroupBox(Fl_Group& parent, TBounds bounds, const std::string& caption, const TFontSpec& font)
    : TPanel(parent, bounds, FL_NO_BOX), caption_(caption), font_(font) {}

void TGroupBox::draw() {
  fl_push_clip(x(), y(), w(), h());
  fl_font(FormFont(font_.family, font_.bold), FontPixels(font_.height));
  const int textHeight = fl_height();
  // The frame starts half a text line down, so the caption sits across its top edge: with a text
  // height of 14 it starts at y + 7 and is h - 7 tall.
  draw_box(FL_ENGRAVED_FRAME, x(), y() + textHeight / 2, w(), h() - textHeight / 2, color());
  const int textWidth = static_cast<int>(fl_width(caption_.c_str()));
  fl_color(color());
  // Covers the frame line behind the caption, 2 pixels wider than the text on each side of it.
  fl_rectf(x() + 6, y(), textWidth + 4, textHeight);
  fl_color(font_.color);
  fl_draw(caption_.c_str(), x() + 8, y() + fl_height() - fl_descent());
  // Children are drawn after the frame and caption, so they stay on top of both.
  draw_children();
  fl_pop_clip();
}

// --- labels

TLabel::TLabel(Fl_Group& parent, TBounds bounds, const std::string& caption, const TFontSpec& font)
    : Fl_Box(AbsoluteX(parent, bounds.left), AbsoluteY(parent, bounds.top), bounds.width, bounds.height),
      caption_(caption),
      font_(font) {
  box(FL_NO_BOX);
  ApplyFont(*this, font);
  // Runs after ApplyFont, because the width is measured in the label's own font.
  AutoSize();
  parent.add(this);
}

// Labels size themselves to their caption: a face wider than the one the layout was made with
// widens the label instead of cutting its text.
void TLabel::AutoSize() {
  // Measuring text needs the display open, and a label may be built before any window is shown.
  fl_open_display();
  fl_font(labelfont(), labelsize());
  // The label only grows: a 60-pixel box with an 80-pixel caption becomes 81 wide, and a 100-pixel
  // box stays 100.
  const int textWidth = static_cast<int>(fl_width(caption_.c_str())) + 1;
  if (textWidth > w()) size(textWidth, h());
}

void TLabel::draw() {
  fl_push_clip(x(), y(), w(), h());
  fl_font(labelfont(), labelsize());
  fl_color(labelcolor());
  const int baseline = y() + fl_height() - fl_descent();
  fl_draw(caption_.c_str(), x(), baseline);
  if (font_.underline) {
    const int width = static_cast<int>(fl_width(caption_.c_str()));
    // Draws the underline one pixel below the baseline, across the text's width.
    fl_line(x(), baseline + 1, x() + width - 1, baseline + 1);
  }
  fl_pop_clip();
}

int TLabel::handle(int event) {
  if (TrackHandCursor(*this, HandCursor, event)) return 1;
  // Taking the push only when there is a handler makes FLTK send this label the release; otherwise
  // the push is left to what lies beneath.
  if (event == FL_PUSH) return OnClick ? 1 : 0;
  // A release outside the label does not count as a click.
  if (event == FL_RELEASE && OnClick && Fl::event_inside(this)) {
    OnClick();
    return 1;
  }
  return Fl_Box::handle(event);
}

// --- pictures

TImage::TImage(Fl_Group& parent, TBounds bounds)
    : Fl_Widget(AbsoluteX(parent, bounds.left), AbsoluteY(parent, bounds.top), bounds.width, bounds.height) {
  box(FL_NO_BOX);
  parent.add(this);
}

void TImage::SetPicture(const Image& picture) {
  picture_ = picture;
  // Fl_RGB_Image draws from picture_.pixels without copying them, so it is rebuilt each time
  // picture_ changes. With no pixels there is no image, and draw paints nothing.
  rgb_.reset();
  if (!picture_.pixels.empty()) {
    rgb_ = std::make_unique<Fl_RGB_Image>(picture_.pixels.data(), picture_.width, picture_.height, picture_.channels);
  }
  redraw();
}

void TImage::draw() {
  if (!rgb_) return;
  fl_push_clip(x(), y(), w(), h());
  // The picture is drawn at its own size from the top-left corner and cut off at the control's
  // edges.
  rgb_->draw(x(), y());
  fl_pop_clip();
}

// --- buttons

TButton::TButton(Fl_Group& parent, TBounds bounds, const std::string& caption, const TFontSpec& font)
    : Fl_Button(AbsoluteX(parent, bounds.left), AbsoluteY(parent, bounds.top), bounds.width, bounds.height),
      caption_(caption) {
  // label() keeps only the pointer, so the text lives in caption_ for as long as the button does.
  label(caption_.c_str());
  ApplyFont(*this, font);
  callback(Clicked);
  parent.add(this);
}

// A shortcut of 0 takes Enter away again.
void TButton::SetDefault(bool isDefault) { shortcut(isDefault ? FL_Enter : 0); }

int TButton::handle(int event) {
  if (TrackHandCursor(*this, HandCursor, event)) return 1;
  return Fl_Button::handle(event);
}

void TButton::Clicked(Fl_Widget* widget, void*) {
  auto* button = static_cast<TButton*>(widget);
  if (button->OnClick) button->OnClick();
}

// --- edit boxes

TEdit::TEdit(Fl_Group& parent, TBounds bounds, const TFontSpec& font)
    : Fl_Input(AbsoluteX(parent, bounds.left), AbsoluteY(parent, bounds.top), bounds.width, bounds.height) {
  textfont(FormFont(font.family, font.bold));
  textsize(FontPixels(font.height));
  // Lifts Fl_Input's default limit on the text's length.
  maximum_size(INT_MAX);
  parent.add(this);
}

int TEdit::handle(int event) {
  const int handled = Fl_Input::handle(event);
  // Taking the focus other than by a click (by Tab, for example) puts the cursor at the end with
  // the mark at 0, which selects the whole text. A click keeps the position it chose.
  if (event == FL_FOCUS && Fl::event() != FL_PUSH) position(size(), 0);
  return handled;
}
