#pragma once
// What every window and control shares: its place and size, whether it shows, and ownership. A
// control is made with its parent, which owns it from then on and frees it first when it goes
// itself. What the window system draws lies behind the control as its native part, made by the
// backend.
#include <cstdint>
#include <memory>
#include <vector>

// A colour as the forms library gave it: 0x00BBGGRR, or one of the desktop's system colours.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNavy = 0x800000;
// The desktop's face colour of dialogs and buttons.
inline constexpr TColor clBtnFace = 0x8000000F;

enum TCursor { crDefault, crNone, crHandPoint };

enum TMouseButton { mbLeft, mbRight, mbMiddle };
// The buttons and modifier keys held during a mouse event: a set of these bits.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;

struct TBounds {
  int left = 0, top = 0, width = 0, height = 0;  // pixels, relative to the parent
};

// The backend's part of a control (its window-system widget); freed with the control.
class TNativeControl {
 public:
  virtual ~TNativeControl() = default;
};

class TControl {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl();

  // Pixels: a window's place on the screen, a control's in its window.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  bool Visible() const;
  // A form is shown with TForm::Show, which applies its window settings first; hiding is the same
  // for every control.
  void SetVisible(bool visible);

  TNativeControl& Native() const { return *native_; }

 protected:
  // parent: the control that owns this one from now on; none for a window of its own.
  explicit TControl(TControl* parent);
  // Every constructor of a concrete control gives it its native part once.
  void SetNative(std::unique_ptr<TNativeControl> native) { native_ = std::move(native); }
  // Frees the children now, before anything their native parts refer to.
  void DestroyChildren();

 private:
  std::unique_ptr<TNativeControl> native_;
  std::vector<std::unique_ptr<TControl>> children_;
};
