#pragma once
// A form's window: a top-level window of ours (or a child of another program's window) whose
// messages go to the form's handlers, with what the dialog manager asks of a dialog.
#include "platform/app/Form.h"
#include "platform/app/PixelDensity.h"
#include "platform/app/win32/Native.h"

class FormWindow : public NativeWindow {
 public:
  // The client area at left, top (screen pixels) of that designed size, grown by the density of
  // the monitor it lies on when the form follows it.
  FormWindow(TForm& form, int left, int top, int width, int height, TFormScaling scaling);
  ~FormWindow() override;
  TForm& Form() const { return form_; }

  // The form whose window is handle or holds it (innermost first); none outside our forms.
  static FormWindow* Containing(HWND handle);

  // The density the form's designed pixels are shown at: the monitor's when the form follows it,
  // else the density they were designed for (they are shown as they are).
  int Dpi() const { return dpi_; }

  void SetColor(TColor color);
  TColor Background() const override { return color_; }
  void SetIcons(const Image& large, const Image& small);
  // Moves the window's corner to left, top (screen pixels) and gives its client area that size.
  void SetClientBounds(int left, int top, int width, int height);
  // The button Enter presses when no button has the focus (none: no such button).
  void SetDefaultButton(HWND button) { defaultButton_ = button; }
  HWND DefaultButton() const { return defaultButton_; }
  // A tip shown while the pointer rests on control.
  void AddHint(HWND control, const std::string& hint);
  // A control of the form takes the keyboard focus: Tab, Enter and Escape are then the dialog
  // manager's keys.
  bool HasTabStops() const;
  // Gives the focus to the first control in tab order, its whole text selected as Tab would; to
  // the form itself when no control takes it.
  void FocusFirstControl();

  // Shows the window as a child of parent at parent's client size; false when parent is no window
  // (any longer). The window goes when parent goes.
  bool ShowInside(HWND parent);

  // A control that draws into this window rather than into a window of its own (the GL viewer
  // where it fills the form): while its own window is visible, the client area's painting and
  // mouse messages are its. None: the form's own.
  void SetOccupant(NativeWindow* occupant) { occupant_ = occupant; }

  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Pressed(WORD id);
  void Resized();
  // Moved to a monitor of another density: the system's suggested window rectangle, and every
  // control placed and lettered anew.
  void DensityChanged(int dpi, const RECT& suggested);

  TForm& form_;
  TFormScaling scaling_;
  int dpi_ = kDesignDpi;
  TColor color_ = clBtnFace;
  HICON icons_[2] = {};
  HWND defaultButton_ = nullptr;
  HWND lastFocus_ = nullptr;
  HWND tips_ = nullptr;
  NativeWindow* occupant_ = nullptr;
  SIZE clientSize_{};
};
