#include "platform/app/Controls.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "platform/app/PixelDensity.h"
#include "platform/app/win32/FormWindow.h"
#include "platform/app/win32/Native.h"

// Sections: fonts and forms; panels; labels; pictures; buttons; edit boxes.

namespace {

// Fonts live as long as the process: controls refer to them, and a dialog needs only a few (one
// more of each for every density it is shown at).
HFONT FontOf(const TControlFont& wanted, int dpi) {
  static std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts;
  const int height = ScaledLength(wanted.height, dpi);
  HFONT& font = fonts[{wanted.family, height, wanted.bold, wanted.underline}];
  if (font == nullptr) {
    font = CreateFontW(height, 0, 0, 0, wanted.bold ? FW_BOLD : FW_NORMAL, FALSE, wanted.underline ? TRUE : FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, WideFromUtf8(wanted.family).c_str());
  }
  return font;
}

FormWindow& FormOf(HWND control) {
  FormWindow* form = FormWindow::Containing(control);
  if (form == nullptr) throw std::logic_error("a control outside every form");
  return *form;
}

int DpiOf(const TControl& control) { return FormOf(HandleOf(control)).Dpi(); }

bool SetHandCursor(bool hand, UINT message, LPARAM lParam) {
  if (!hand || message != WM_SETCURSOR || LOWORD(lParam) != HTCLIENT) return false;
  SetCursor(LoadCursorA(nullptr, IDC_HAND));
  return true;
}

// A window of ours made as a child of parent: every control's native part. It keeps its designed
// place and font, to show them at the form's density whenever that changes.
class ChildWindow : public NativeWindow {
 public:
  ChildWindow(const TControl& parent, const wchar_t* windowClass, const std::string& text, DWORD style, DWORD exStyle,
              TBounds designed, const char* what)
      : designed_(designed) {
    Adopt(CreateChild(parent, windowClass, text, style, exStyle, ScaledBounds(designed, DpiOf(parent))), what);
  }

  void ShowAtDensity(int dpi) override {
    const TBounds bounds = ScaledBounds(designed_, dpi);
    MoveWindow(Handle(), bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
    if (font_) SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(*font_, dpi)), TRUE);
  }
  void SetFont(const TControlFont& font) {
    font_ = font;
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(font, FormOf(Handle()).Dpi())), FALSE);
  }

 protected:
  const TBounds& Designed() const { return designed_; }
  // The font at the density the control is shown at; the system's when none was set.
  HFONT Font() const { return reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0)); }

 private:
  TBounds designed_;
  std::optional<TControlFont> font_;
};

}  // namespace

// --- panels

namespace {

// Panels paint under their children (no WS_CLIPCHILDREN): labels show what lies beneath them.
class PanelWindow : public ChildWindow {
 public:
  PanelWindow(const TControl& parent, TBounds bounds, TBevel bevel, TColor color)
      : ChildWindow(parent, kPanelClass, "", 0, WS_EX_CONTROLPARENT, bounds, "a panel"), bevel_(bevel), color_(color) {}
  TColor Background() const override { return color_; }
  // The bevel's width inside the panel's area.
  int BorderWidth() const { return bevel_ == bvNone ? 0 : 1; }

  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      RECT client{};
      GetClientRect(Handle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, ColorBrush(color_));
      return 1;
    }
    if (message == WM_PAINT) {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(Handle(), &paint);
      RECT client{};
      GetClientRect(Handle(), &client);
      if (bevel_ != bvNone) DrawEdge(dc, &client, bevel_ == bvLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      EndPaint(Handle(), &paint);
      return 0;
    }
    return ChildWindow::Message(message, wParam, lParam);
  }

 private:
  TBevel bevel_;
  TColor color_;
};

// The system's group box; its text stands on the colour of what holds it.
class GroupBoxWindow : public ChildWindow {
 public:
  GroupBoxWindow(const TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font)
      : ChildWindow(parent, L"BUTTON", caption, BS_GROUPBOX, WS_EX_CONTROLPARENT, bounds, "a group box"),
        textColor_(font.color) {
    SetFont(font);
  }
  bool Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message != WM_CTLCOLORSTATIC) return false;
    auto dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, ColorRef(textColor_));
    SetBkColor(dc, ColorRef(Background()));
    result = reinterpret_cast<LRESULT>(ColorBrush(Background()));
    return true;
  }

 private:
  TColor textColor_;
};

}  // namespace

TPanel::TPanel(TControl& parent, TBounds bounds, TBevel bevel, TColor color) : TControl(&parent) {
  SetNative(std::make_unique<PanelWindow>(parent, bounds, bevel, color));
}

TGroupBox::TGroupBox(TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font)
    : TPanel(parent) {
  SetNative(std::make_unique<GroupBoxWindow>(parent, bounds, caption, font));
}

// --- labels

namespace {

// A static text without a background of its own, painted after what lies beneath it.
class LabelWindow : public ChildWindow {
 public:
  LabelWindow(TLabel& label, const TControl& parent, TBounds bounds, const TControlFont& font)
      : ChildWindow(parent, L"STATIC", label.Caption(), SS_LEFT | SS_NOPREFIX | SS_NOTIFY, WS_EX_TRANSPARENT, bounds,
                    "a label"),
        label_(label),
        textColor_(font.color) {
    SetFont(font);
    AutoSize();
  }

  void ShowAtDensity(int dpi) override {
    ChildWindow::ShowAtDensity(dpi);
    AutoSize();
  }

  bool Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_CTLCOLORSTATIC) {
      auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, ColorRef(textColor_));
      SetBkMode(dc, TRANSPARENT);
      result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      return true;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED && label_.OnClick) {
      label_.OnClick();
      return true;
    }
    return false;
  }

  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (SetHandCursor(label_.HandCursor, message, lParam)) return TRUE;
    return ChildWindow::Message(message, wParam, lParam);
  }

 private:
  // Labels size themselves to their caption, and a caption that would then run past its parent's
  // right edge moves left as far as it must, so that it is seen whole and clear of the edge.
  void AutoSize() {
    const std::wstring caption = WideFromUtf8(label_.Caption());
    HDC dc = GetDC(Handle());
    HGDIOBJ previous = SelectObject(dc, Font());
    SIZE text{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    SelectObject(dc, previous);
    ReleaseDC(Handle(), dc);
    HWND parent = GetAncestor(Handle(), GA_PARENT);
    const int dpi = FormOf(parent).Dpi();
    TBounds bounds = ScaledBounds(Designed(), dpi);
    bounds.width = std::max(bounds.width, static_cast<int>(text.cx) + 1);
    const auto* panel = dynamic_cast<const PanelWindow*>(From(parent));
    const int border = panel != nullptr ? panel->BorderWidth() : 0;
    RECT parentArea{};
    GetClientRect(parent, &parentArea);
    const int innerRight = parentArea.right - border - ScaledLength(kMargin, dpi);
    if (bounds.left + bounds.width > innerRight) bounds.left = std::max(border, innerRight - bounds.width);
    MoveWindow(Handle(), bounds.left, bounds.top, bounds.width, bounds.height, FALSE);
  }

  static constexpr int kMargin = 4;

  TLabel& label_;
  TColor textColor_;
};

}  // namespace

TLabel::TLabel(TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font)
    : TControl(&parent), caption_(caption) {
  SetNative(std::make_unique<LabelWindow>(*this, parent, bounds, font));
}

void TLabel::SetHint(const std::string& hint) { FormOf(HandleOf(*this)).AddHint(HandleOf(*this), hint); }

// --- pictures

namespace {

// Beneath its siblings, as a picture painted on its parent was: labels show over it. The picture
// is drawn at its own size (grown as the form is by the density) from the control's top-left corner
// and clipped by the control; the rest
// of the control shows its parent's colour. (The system's picture control would stretch it to the
// control's size.)
class ImageWindow : public ChildWindow {
 public:
  ImageWindow(const TControl& parent, TBounds bounds)
      : ChildWindow(parent, kPanelClass, "", 0, 0, bounds, "a picture") {
    SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ~ImageWindow() override {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }

  void SetPicture(const Image& picture) {
    HBITMAP bitmap = BitmapFromImage(picture);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    bitmap_ = bitmap;
    size_ = {picture.width, picture.height};
    InvalidateRect(Handle(), nullptr, TRUE);
  }

  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      RECT client{};
      GetClientRect(Handle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, ColorBrush(Background()));
      return 1;
    }
    if (message == WM_PAINT) {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(Handle(), &paint);
      if (bitmap_ != nullptr) {
        HDC picture = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(picture, bitmap_);
        const int dpi = FormOf(Handle()).Dpi();
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, 0, 0, ScaledLength(size_.cx, dpi), ScaledLength(size_.cy, dpi), picture, 0, 0, size_.cx,
                   size_.cy, SRCCOPY);
        SelectObject(picture, previous);
        DeleteDC(picture);
      }
      EndPaint(Handle(), &paint);
      return 0;
    }
    return ChildWindow::Message(message, wParam, lParam);
  }

 private:
  HBITMAP bitmap_ = nullptr;
  SIZE size_{};
};

}  // namespace

TImage::TImage(TControl& parent, TBounds bounds) : TControl(&parent) {
  SetNative(std::make_unique<ImageWindow>(parent, bounds));
}

void TImage::SetPicture(const Image& picture) { dynamic_cast<ImageWindow&>(Native()).SetPicture(picture); }

// --- buttons

namespace {

class ButtonWindow : public ChildWindow {
 public:
  ButtonWindow(TButton& button, const TControl& parent, TBounds bounds, const std::string& caption,
               const TControlFont& font)
      : ChildWindow(parent, L"BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP, 0, bounds, "a button"), button_(button) {
    SetFont(font);
  }

  bool Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_CTLCOLORBTN) {
      result = reinterpret_cast<LRESULT>(ColorBrush(Background()));
      return true;
    }
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
    if (button_.OnClick) button_.OnClick();
    return true;
  }

  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (SetHandCursor(button_.HandCursor, message, lParam)) return TRUE;
    return ChildWindow::Message(message, wParam, lParam);
  }

 private:
  TButton& button_;
};

}  // namespace

TButton::TButton(TControl& parent, TBounds bounds, const std::string& caption, const TControlFont& font)
    : TControl(&parent) {
  SetNative(std::make_unique<ButtonWindow>(*this, parent, bounds, caption, font));
}

void TButton::SetHint(const std::string& hint) { FormOf(HandleOf(*this)).AddHint(HandleOf(*this), hint); }

// The dialog manager presses the form's default button on Enter when no button has the focus.
void TButton::SetDefault(bool isDefault) {
  HWND handle = HandleOf(*this);
  FormWindow& form = FormOf(handle);
  if (isDefault) {
    form.SetDefaultButton(handle);
  } else if (form.DefaultButton() == handle) {
    form.SetDefaultButton(nullptr);
  }
  SendMessageW(handle, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// --- edit boxes

TEdit::TEdit(TControl& parent, TBounds bounds, const TControlFont& font) : TControl(&parent) {
  auto edit = std::make_unique<ChildWindow>(parent, L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, bounds,
                                            "an edit box");
  edit->SetFont(font);
  SendMessageW(edit->Handle(), EM_SETLIMITTEXT, 0, 0);  // 0: as much as the system allows
  SetNative(std::move(edit));
}

std::string TEdit::Text() const {
  HWND handle = HandleOf(*this);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
  return Utf8FromWide(text);
}

void TEdit::SetText(const std::string& text) { SetWindowTextW(HandleOf(*this), WideFromUtf8(text).c_str()); }
