#pragma once
// The standard controls of a dialog, placed like the forms library placed them: every position is
// relative to the parent control, and a control never draws or takes clicks outside its parent.
//
// Each constructor adds the control to parent (a TPanel, TGroupBox or the form itself); the
// parent owns it.
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>

#include <functional>
#include <memory>
#include <string>

#include "platform/image/Image.h"

struct TFontSpec {
  std::string family = "MS Sans Serif";
  int height = -11;  // the forms library's height: negative = character height in pixels
  bool bold = false;
  bool underline = false;
  Fl_Color color = FL_BLACK;
};

struct TBounds {
  int left = 0, top = 0, width = 0, height = 0;  // pixels, relative to the parent
};

// A panel or group box: clips its children to its own area.
class TPanel : public Fl_Group {
 public:
  TPanel(Fl_Group& parent, TBounds bounds, Fl_Boxtype box, Fl_Color color = FL_BACKGROUND_COLOR);
  void draw() override;
  int handle(int event) override;
};

// A framed group with its caption on the frame's top edge.
class TGroupBox : public TPanel {
 public:
  TGroupBox(Fl_Group& parent, TBounds bounds, const std::string& caption, const TFontSpec& font);
  void draw() override;

 private:
  std::string caption_;
  TFontSpec font_;
};

// Text without a background, optionally underlined, with a hand cursor and a click handler.
class TLabel : public Fl_Box {
 public:
  TLabel(Fl_Group& parent, TBounds bounds, const std::string& caption, const TFontSpec& font);
  void SetHint(const std::string& hint) { copy_tooltip(hint.c_str()); }
  bool HandCursor = false;
  std::function<void()> OnClick;
  const std::string& Caption() const { return caption_; }
  void draw() override;
  int handle(int event) override;

 private:
  void AutoSize();
  std::string caption_;
  TFontSpec font_;
};

// A picture drawn at its natural size from the top-left corner and clipped to the control.
class TImage : public Fl_Widget {
 public:
  TImage(Fl_Group& parent, TBounds bounds);
  // An empty image draws nothing.
  void SetPicture(const Image& picture);
  void draw() override;

 private:
  Image picture_;
  std::unique_ptr<Fl_RGB_Image> rgb_;
};

// A push button; a default button is pressed by Enter wherever the focus is.
class TButton : public Fl_Button {
 public:
  TButton(Fl_Group& parent, TBounds bounds, const std::string& caption, const TFontSpec& font);
  void SetHint(const std::string& hint) { copy_tooltip(hint.c_str()); }
  void SetDefault(bool isDefault);
  bool HandCursor = false;
  std::function<void()> OnClick;
  int handle(int event) override;

 private:
  static void Clicked(Fl_Widget* widget, void*);
  std::string caption_;
};

// A single-line edit box without a length limit; text is UTF-8. Focus that does not come from a
// click (the dialog opening, Tab) selects the whole text, so typing replaces it.
class TEdit : public Fl_Input {
 public:
  TEdit(Fl_Group& parent, TBounds bounds, const TFontSpec& font);
  std::string Text() const { return value(); }
  void SetText(const std::string& text) { value(text.c_str()); }
  int handle(int event) override;
};
