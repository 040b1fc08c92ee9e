#pragma once
// A form's FLTK window: its events go to the form's handlers, and it keeps what FLTK only points
// at (the icon's pixels) and what follows a host's window.
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>

#include <memory>

#include "platform/app/Form.h"
#include "platform/app/fltk/HostWindow.h"

class FormWindow : public Fl_Double_Window, public TNativeControl {
 public:
  // A window at left, top (screen pixels) of that designed size, shown at dpi.
  FormWindow(TForm& form, int left, int top, int width, int height, int dpi);
  TForm& Form() const { return form_; }
  // The density the form's designed pixels are shown at (96: as they are).
  int Dpi() const { return dpi_; }

  void SetIcons(const Image& large, const Image& small);
  // Shown inside host already: from now on the host keeps the input and the window its size.
  void FollowHost(unsigned long host);

  int handle(int event) override;
  void resize(int left, int top, int width, int height) override;

 private:
  static void WindowCallback(Fl_Widget* widget, void*);

  TForm& form_;
  int dpi_;
  Image iconPixels_[2];
  std::unique_ptr<Fl_RGB_Image> icons_[2];
  std::unique_ptr<THostWindow> hostFollower_;
};
