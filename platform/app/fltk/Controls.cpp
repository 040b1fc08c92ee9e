/*
 * Builds each standard control's FLTK widget and hands it to the control as its native part. Every
 * constructor goes through Place, which scales the designed bounds by the density of the form and
 * adds the widget to its parent's group; fonts, colours and pictures are set after that. Each
 * widget class inherits both an FLTK widget and TNativeControl. Labels and buttons keep a pointer
 * back to their control and read its hand-cursor flag and click handler (a label also its caption)
 * whenever FLTK calls them. Panels clip both drawing and pointer events to their own area.
 */
#include "platform/app/Controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/app/fltk/Fonts.h"
#include "platform/app/fltk/Native.h"
#include "platform/app/fltk/WindowCursor.h"

// Sections: placement and fonts; panels; labels; pictures; buttons; edit boxes.

namespace {

// Each native widget is made at the control's place in its window, at the form's density, and
// added to its parent's group.
template <class Widget>
std::unique_ptr<Widget> Place(TControl& parent, TBounds designed) {
  // The density is that of the form holding the parent, so every control of one form scales alike.
  const TBounds bounds = ScaledBounds(designed, FormDpi(WidgetOf(parent)));
  auto widget = std::make_unique<Widget>(WindowX(parent, bounds.left), WindowY(parent, bounds.top), bounds.width,
                                         bounds.height);
  // The parent's group takes the widget, which is what makes its drawing and events go through the
  // panel's clipping.
  GroupOf(parent).add(widget.get());
  return widget;
}

// After Place: the widget is in its form's window.
void ApplyFont(Fl_Widget& widget, const TControlFont& font) {
  widget.labelfont(FormFont(font.family, font.bold));
  // Size and colour follow the family and weight; the height is turned into pixels at this form's
  // density.
  widget.labelsize(FontPixels(font.height, FormDpi(widget)));
  widget.labelcolor(FltkColor(font.color));
}

// Hover cursor handling shared by labels and buttons: true when the event was a hover change.
bool TrackHandCursor(Fl_Widget& widget, bool hand, int event) {
  // Only controls that asked for a hand and only enter or leave events are taken; everything else
  // falls through to the widget's own handling.
  if (!hand || (event != FL_ENTER && event != FL_LEAVE)) return false;
  if (Fl_Window* window = widget.window()) SetWindowCursor(*window, event == FL_ENTER ? crHandPoint : crDefault);
  return true;
}

Fl_Boxtype BevelBox(TBevel bevel) {
  switch (bevel) {
    case bvLowered: return FL_DOWN_BOX;
    case bvRaised: return FL_THIN_UP_BOX;
    case bvNone: break;
  }
  // bvNone, and any value outside the enumeration, gives no border.
  return FL_NO_BOX;
}

}  // namespace

// --- panels

namespace {

class PanelWidget : public Fl_Group, public TNativeControl {
 public:
  // Fl_Group's constructor makes the group current; ending it keeps later widgets from landing in
  // it by accident, since children are added through Place.
  PanelWidget(int x, int y, int w, int h) : Fl_Group(x, y, w, h) { end(); }
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    DrawInside();
    fl_pop_clip();
  }
  // Controls clipped away stay out of reach of the mouse, as they are out of sight.
  int handle(int event) override {
    const bool pointerEvent = event == FL_PUSH || event == FL_MOVE || event == FL_ENTER || event == FL_DRAG ||
                              event == FL_RELEASE || event == FL_MOUSEWHEEL;
    // Returning 0 lets FLTK offer the event to widgets under the pointer outside this panel.
    if (pointerEvent && !Fl::event_inside(this)) return 0;
    return Fl_Group::handle(event);
  }

 protected:
  virtual void DrawInside() { Fl_Group::draw(); }
};

class GroupBoxWidget : public PanelWidget {
 public:
  using PanelWidget::PanelWidget;
  std::string caption;
  TControlFont font;

 protected:
  void DrawInside() override {
    fl_font(FormFont(font.family, font.bold), FontPixels(font.height, FormDpi(*this)));
    const int textHeight = fl_height();
    // The frame starts half a text height down so the caption sits on its top edge: with a text
    // height of 14 it begins 7 pixels down and is 7 shorter.
    draw_box(FL_ENGRAVED_FRAME, x(), y() + textHeight / 2, w(), h() - textHeight / 2, color());
    const int textWidth = static_cast<int>(fl_width(caption.c_str()));
    fl_color(color());
    // Paints the background over the frame line behind the caption, 2 pixels wider on each side
    // than the text drawn at x+8.
    fl_rectf(x() + 6, y(), textWidth + 4, textHeight);
    fl_color(FltkColor(font.color));
    fl_draw(caption.c_str(), x() + 8, y() + fl_height() - fl_descent());
    // Children are drawn last so they lie over the frame.
    draw_children();
  }
};

}  // namespace

TPanel::TPanel(TControl& parent, TBounds bounds, TBevel bevel, TColor color) : TControl(&parent) {
  auto panel = Place<PanelWidget>(parent, bounds);
  panel->box(BevelBox(bevel));
  panel->color(FltkColor(color));
  SetNative(std::move(panel));
}

TGroupBox::TGroupBox(TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font)
    : TPanel(parent) {
  auto box = Place<GroupBoxWidget>(parent, bounds);
  // No box of its own: DrawInside draws the frame.
  box->box(FL_NO_BOX);
  box->caption = caption;
  box->font = font;
  SetNative(std::move(box));
}

// --- labels

namespace {

class LabelWidget : public Fl_Box, public TNativeControl {
 public:
  LabelWidget(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
  TLabel* label = nullptr;
  bool underline = false;

  // Labels size themselves to their caption, and a caption that would then run past its parent's
  // right edge moves left as far as it must, so that it is seen whole and clear of the edge.
  void AutoSize() {
    // Text can be measured before any window is shown, so the display must be open here.
    fl_open_display();
    fl_font(labelfont(), labelsize());
    // Only widens: a label designed wider than its text keeps its width.
    const int textWidth = static_cast<int>(fl_width(label->Caption().c_str())) + 1;
    if (textWidth > w()) size(textWidth, h());
    const Fl_Group& holder = *parent();
    const int innerLeft = holder.x() + Fl::box_dx(holder.box());
    const int margin = ScaledLength(4, FormDpi(*this));
    // The right border is the box's total border width less its left part; with the panel at x 0,
    // width 200, a 2-pixel border each side and a margin of 4, innerRight is 194, so a label at
    // 150 of width 60 moves to 134.
    const int innerRight = holder.x() + holder.w() - (Fl::box_dw(holder.box()) - Fl::box_dx(holder.box())) - margin;
    // A label wider than the inner area stops at its left edge rather than moving past it.
    if (x() + w() > innerRight) position(std::max(innerLeft, innerRight - w()), y());
  }
  void draw() override {
    const char* caption = label->Caption().c_str();
    fl_push_clip(x(), y(), w(), h());
    fl_font(labelfont(), labelsize());
    fl_color(labelcolor());
    const int baseline = y() + fl_height() - fl_descent();
    fl_draw(caption, x(), baseline);
    if (underline) {
      const int width = static_cast<int>(fl_width(caption));
      // One pixel below the baseline, as wide as the text.
      fl_line(x(), baseline + 1, x() + width - 1, baseline + 1);
    }
    fl_pop_clip();
  }
  int handle(int event) override {
    if (TrackHandCursor(*this, label->HandCursor, event)) return 1;
    // Taking the press only when there is a handler is what makes FLTK send this label the
    // release; without one, the press passes on.
    if (event == FL_PUSH) return label->OnClick ? 1 : 0;
    // A release outside the label cancels the click, so dragging away does nothing.
    if (event == FL_RELEASE && label->OnClick && Fl::event_inside(this)) {
      label->OnClick();
      return 1;
    }
    return Fl_Box::handle(event);
  }
};

}  // namespace

TLabel::TLabel(TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font)
    : TControl(&parent), caption_(caption) {
  auto widget = Place<LabelWidget>(parent, bounds);
  // Set before AutoSize and draw, which read the caption through it.
  widget->label = this;
  widget->underline = font.underline;
  widget->box(FL_NO_BOX);
  ApplyFont(*widget, font);
  // Needs the font applied and the widget in its parent's group, as it measures with the one and
  // fits inside the other.
  widget->AutoSize();
  SetNative(std::move(widget));
}

void TLabel::SetHint(const std::string& hint) { WidgetOf(*this).copy_tooltip(hint.c_str()); }

// --- pictures

namespace {

class ImageWidget : public Fl_Widget, public TNativeControl {
 public:
  ImageWidget(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}
  // FLTK keeps the pixel pointer: the pixels live as long as the FLTK image.
  Image picture;
  std::unique_ptr<Fl_RGB_Image> rgb;

  void draw() override {
    if (!rgb) return;
    fl_push_clip(x(), y(), w(), h());
    rgb->draw(x(), y());
    fl_pop_clip();
  }
};

}  // namespace

TImage::TImage(TControl& parent, TBounds bounds) : TControl(&parent) {
  auto widget = Place<ImageWidget>(parent, bounds);
  widget->box(FL_NO_BOX);
  SetNative(std::move(widget));
}

void TImage::SetPicture(const Image& picture) {
  auto& widget = dynamic_cast<ImageWidget&>(Native());
  // The FLTK image points into the old picture's pixels, so it goes before they are replaced.
  widget.rgb.reset();
  widget.picture = picture;
  if (!picture.pixels.empty()) {
    widget.rgb = std::make_unique<Fl_RGB_Image>(widget.picture.pixels.data(), widget.picture.width,
                                                widget.picture.height, widget.picture.channels);
    if (const int dpi = FormDpi(widget); dpi != kDesignDpi) {
      // The picture's pixels are designed pixels: they grow with the form, smoothly.
      Fl_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
      // The scaled copy replaces the unscaled image: at 144 dpi a 32 x 32 picture becomes 48 x 48.
      widget.rgb.reset(static_cast<Fl_RGB_Image*>(
          widget.rgb->copy(ScaledLength(picture.width, dpi), ScaledLength(picture.height, dpi))));
    }
  }
  // Redraws also for an empty picture, so the old one disappears.
  widget.redraw();
}

// --- buttons

namespace {

bool IsEnter(int key) { return key == FL_Enter || key == FL_KP_Enter; }

class ButtonWidget : public Fl_Button, public TNativeControl {
 public:
  // A click, the Enter shortcut and the focused-button Enter path all end in Clicked.
  ButtonWidget(int x, int y, int w, int h) : Fl_Button(x, y, w, h) { callback(Clicked); }
  TButton* button = nullptr;
  std::string caption;

  int handle(int event) override {
    if (TrackHandCursor(*this, button->HandCursor, event)) return 1;
    // The focused button takes Enter before the default button sees it as its shortcut.
    if (event == FL_KEYBOARD && Fl::focus() == this && IsEnter(Fl::event_key())) {
      do_callback();
      return 1;
    }
    return Fl_Button::handle(event);
  }

 private:
  static void Clicked(Fl_Widget* widget, void*) {
    TButton* button = static_cast<ButtonWidget*>(widget)->button;
    if (button->OnClick) button->OnClick();
  }
};

}  // namespace

TButton::TButton(TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font)
    : TControl(&parent) {
  auto widget = Place<ButtonWidget>(parent, bounds);
  widget->button = this;
  widget->caption = caption;
  // FLTK keeps the label's pointer without copying, so the text lives in the widget's caption
  // member.
  widget->label(widget->caption.c_str());
  ApplyFont(*widget, font);
  SetNative(std::move(widget));
}

void TButton::SetHint(const std::string& hint) { WidgetOf(*this).copy_tooltip(hint.c_str()); }

// Only the main Enter key is the shortcut; keypad Enter presses only a focused button.
void TButton::SetDefault(bool isDefault) { dynamic_cast<Fl_Button&>(Native()).shortcut(isDefault ? FL_Enter : 0); }

// --- edit boxes

namespace {

class EditWidget : public Fl_Input, public TNativeControl {
 public:
  EditWidget(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {}
  int handle(int event) override {
    const int handled = Fl_Input::handle(event);
    // Runs after Fl_Input's own focus handling; the cursor at the end and the mark at 0 select
    // everything. A click keeps the place it set.
    if (event == FL_FOCUS && Fl::event() != FL_PUSH) position(size(), 0);
    return handled;
  }
};

}  // namespace

TEdit::TEdit(TControl& parent, TBounds bounds, const TControlFont& font) : TControl(&parent) {
  auto widget = Place<EditWidget>(parent, bounds);
  widget->textfont(FormFont(font.family, font.bold));
  widget->textsize(FontPixels(font.height, FormDpi(*widget)));
  // Lifts Fl_Input's default length limit.
  widget->maximum_size(INT_MAX);
  SetNative(std::move(widget));
}

// The widget's text is copied into the returned string.
std::string TEdit::Text() const { return dynamic_cast<const Fl_Input&>(Native()).value(); }

void TEdit::SetText(const std::string& text) { dynamic_cast<Fl_Input&>(Native()).value(text.c_str()); }
