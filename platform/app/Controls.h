#pragma once
// The standard controls of a dialog, placed like the forms library placed them: every position is
// relative to the parent control, and a control never draws or takes clicks outside its parent.
//
// Each constructor adds the control to parent (a TPanel, TGroupBox or the form itself); the
// parent owns it.
#include <functional>
#include <string>

#include "platform/app/Control.h"
#include "platform/image/Image.h"

struct TControlFont {
  std::string family = "MS Sans Serif";
  int height = -11;  // the forms library's height: negative = character height in pixels
  bool bold = false;
  bool underline = false;
  TColor color = clBlack;
};

// A panel's border: none, sunken or raised.
enum TBevel { bvNone, bvLowered, bvRaised };

// A panel or group box: clips its children to its own area.
class TPanel : public TControl {
 public:
  TPanel(TControl& parent, TBounds bounds, TBevel bevel, TColor color = clBtnFace);

 protected:
  explicit TPanel(TControl& parent) : TControl(&parent) {}
};

// A framed group with its caption on the frame's top edge.
class TGroupBox : public TPanel {
 public:
  TGroupBox(TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font);
};

// Text without a background, optionally underlined, with a hand cursor and a click handler.
// Sizes itself to its caption: a face wider than the one the layout was made with widens the
// label instead of cutting its text, and a label that would then reach past its parent's right
// edge moves left until it ends inside it.
class TLabel : public TControl {
 public:
  TLabel(TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font);
  void SetHint(const std::string& hint);
  bool HandCursor = false;
  std::function<void()> OnClick;
  const std::string& Caption() const { return caption_; }

 private:
  std::string caption_;
};

// A picture drawn at its natural size from the top-left corner and clipped to the control. On a
// form that follows the display's density, its pixels are designed pixels and grow with the form.
class TImage : public TControl {
 public:
  TImage(TControl& parent, TBounds bounds);
  // An empty image draws nothing.
  void SetPicture(const Image& picture);
};

// A push button. Enter presses the focused button; elsewhere it presses the default button.
class TButton : public TControl {
 public:
  TButton(TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font);
  void SetHint(const std::string& hint);
  void SetDefault(bool isDefault);
  bool HandCursor = false;
  std::function<void()> OnClick;
};

// A single-line edit box without a length limit; text is UTF-8. Focus that does not come from a
// click (the dialog opening, Tab) selects the whole text, so typing replaces it.
class TEdit : public TControl {
 public:
  TEdit(TControl& parent, TBounds bounds, const TControlFont& font);
  std::string Text() const;
  void SetText(const std::string& text);
};
