#pragma once
// A top-level window built from a description: components owned in declaration order, the
// window settings the forms library had (stay-on-top, maximised, borderless, a foreign parent
// window), key preview, close query, modal showing, and FormCreate. Tab and Shift+Tab go round the
// form's controls in the order they were made.
//
// Coordinates are pixels; the form's own bounds are screen pixels, its widgets' are the form's.
// A form that follows the display's density is described in the pixels it was designed in (see
// PixelDensity.h) and shows them grown by the density; what it reports back is real pixels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Component.h"
#include "platform/app/Control.h"
#include "platform/image/Image.h"

enum TFormStyle { fsNormal, fsStayOnTop };
// wsMaximized with bsNone: the form covers every monitor of the desktop.
enum TWindowState { wsNormal, wsMaximized };
// bsDialog: a frame of a fixed size, the one the form was made with.
enum TFormBorderStyle { bsSizeable, bsDialog, bsNone };
// The buttons a frame offers beside its caption: a set of these bits.
using TBorderIcons = unsigned;
inline constexpr TBorderIcons biSystemMenu = 1u << 0;  // the window menu and the close box
inline constexpr TBorderIcons biMinimize = 1u << 1;
inline constexpr TBorderIcons biMaximize = 1u << 2;
enum TModalResult { mrNone, mrOk, mrCancel };
// Whether the form and its controls (places, sizes, fonts and pictures) grow with the density of
// the display it shows on, as a dialog designed at 96 dpi should; the form's own place on the
// screen stays as given. A form whose size the system decides (full screen, inside a host's
// window) keeps its pixels.
enum TFormScaling { fsDesignPixels, fsPixelDensity };

class TForm : public TControl {
 public:
  TForm(int left, int top, int width, int height, const std::string& caption, TFormScaling scaling = fsDesignPixels);
  ~TForm() override;

  // Creates a component owned by this form, after those created before it.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& result = *component;
    components_.push_back(std::move(component));
    return result;
  }
  // Each component's after-load call, in creation order.
  void LoadedAll();
  // The creation handler, run once after LoadedAll under the general error handler.
  virtual void FormCreate() {}

  const std::string& Caption() const { return caption_; }
  void SetColor(TColor color);
  // The window's icon in two sizes (32 x 32 and 16 x 16); an empty one leaves the form without.
  void SetIcons(const Image& large, const Image& small);
  // Moves and sizes the form, in screen pixels; a new size runs OnResize.
  void SetBounds(int left, int top, int width, int height);

  // --- window settings, applied when the form is shown
  void SetFormStyle(TFormStyle style) { formStyle_ = style; }
  TFormStyle FormStyle() const { return formStyle_; }
  void SetWindowState(TWindowState state) { windowState_ = state; }
  TWindowState WindowState() const { return windowState_; }
  void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }
  TBorderIcons BorderIcons() const { return borderIcons_; }
  // An X window (on Windows, a window handle's number) to live in as a child (0: a top-level
  // window).
  void SetParentWindow(unsigned long parent) { parentWindow_ = parent; }
  unsigned long ParentWindow() const { return parentWindow_; }
  // Inside a parent window: leave the keyboard, the mouse and the cursor to the parent's owner,
  // and follow the parent's size (a screen-saver host's window).
  void SetHostOwnsInput(bool hostOwnsInput) { hostOwnsInput_ = hostOwnsInput; }
  bool HostOwnsInput() const { return hostOwnsInput_; }
  // The form's own mouse cursor (the display count can still hide it).
  void SetCursor(TCursor cursor) { cursor_ = cursor; }
  TCursor FormCursor() const { return cursor_; }

  // --- events
  bool KeyPreview = false;
  // Character keys (text-producing ones only), seen first when KeyPreview is on.
  std::function<void(char key)> OnKeyPress;
  // Pointer moves over the form's own area (not over a control that takes them), in form pixels.
  std::function<void(int x, int y)> OnMouseMove;
  // A wheel notch away from the user is +120. True when handled.
  std::function<bool(int wheelDelta, int x, int y)> OnMouseWheel;
  // Asked before the form closes; false keeps it open.
  std::function<bool()> OnCloseQuery;
  // The form's size changed (also when it is first shown full screen).
  std::function<void()> OnResize;
  void PreviewKeyPress(char key);

  // --- showing and closing
  void Show();
  // On the screen now.
  bool Showing() const;
  // The close query, then hides; closing the main form ends the application.
  void Close();
  // Shows the form and dispatches events until it is hidden; returns how it was closed.
  TModalResult ShowModal();
  void SetModalResult(TModalResult result);
  TModalResult ModalResult() const { return modalResult_; }

 private:
  std::string caption_;
  std::vector<std::unique_ptr<TComponent>> components_;
  TFormStyle formStyle_ = fsNormal;
  TWindowState windowState_ = wsNormal;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  unsigned long parentWindow_ = 0;
  bool hostOwnsInput_ = false;
  TCursor cursor_ = crDefault;
  TModalResult modalResult_ = mrNone;
};
