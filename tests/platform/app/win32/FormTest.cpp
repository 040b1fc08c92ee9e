// Forms and their controls as real Win32 windows, driven by posted messages: the dialog manager's
// keys, key preview, the mouse, closing, the window settings and modal showing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Controls.h"
#include "platform/app/Form.h"
#include "tests/platform/app/win32/MessagePump.h"

using test_support::DrainMessages;
using test_support::PressKey;
using test_support::TypeCharacter;

namespace {

// The settings dialog's shape: a group box holding an edit box and three buttons, two of them
// below its edge and so clipped away (still in the tab order), and a button beside the group.
class Dialog : public ::testing::Test {
 protected:
  Dialog() {
    Application().Initialize();
    // Errors in handlers are written to stderr instead of shown in message boxes. A test below
    // reads stderr to check this.
    Application().SetErrorMessageBoxes(false);
    ok.SetDefault(true);
    for (TButton* button : {&cancel, &ok, &save, &close}) {
      // Each click appends the button's name, so tests can compare which buttons were pressed and
      // in what order.
      button->OnClick = [this, button] { pressed.push_back(Name(button)); };
    }
    form.KeyPreview = true;
    // Every character the form previews is appended to keys.
    form.OnKeyPress = [this](char key) { keys += key; };
  }

  std::string Name(const TControl* control) const {
    const std::pair<const TControl*, const char*> names[] = {
        {&edit, "edit"}, {&cancel, "cancel"}, {&ok, "ok"}, {&save, "save"}, {&close, "close"}};
    for (const auto& [named, name] : names) {
      if (named == control) return name;
    }
    // "?" stands for a control that is not one of the five named ones.
    return "?";
  }
  std::string Focused() const {
    for (const TControl* control : std::initializer_list<const TControl*>{&edit, &cancel, &ok, &save, &close}) {
      // Focus is compared by window handle. "none" means the focus is on none of the five, for
      // example on the form.
      if (HandleOf(*control) == GetFocus()) return Name(control);
    }
    return "none";
  }
  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    // EM_GETSEL writes the start and end character positions of the selection through the two
    // pointers.
    SendMessageW(HandleOf(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  void ShowForm() {
    form.Show();
    // Draining after Show lets the opening messages, the first focus among them, be handled before
    // any check.
    DrainMessages();
  }

  const TControlFont font;
  TForm form{100, 100, 442, 240, "Dialog"};
  // The controls are made in this order: edit, cancel, ok and save inside the group, then close on
  // the panel. The group's 89-pixel height ends above ok and cancel at top 137.
  TPanel& panel = *new TPanel(form, {0, 0, 442, 240}, bvRaised);
  TGroupBox& group = *new TGroupBox(panel, {6, 9, 430, 89}, "Settings", font);
  TEdit& edit = *new TEdit(group, {8, 40, 313, 21}, font);
  TButton& cancel = *new TButton(group, {132, 137, 100, 24}, "Cancel", font);
  TButton& ok = *new TButton(group, {13, 137, 100, 24}, "OK", font);
  TButton& save = *new TButton(group, {344, 38, 75, 25}, "Save", font);
  TButton& close = *new TButton(panel, {188, 203, 75, 25}, "Close", font);
  std::vector<std::string> pressed;
  std::string keys;
};

TEST_F(Dialog, TabAndShiftTabGoRoundTheControlsInTheOrderTheyWereMade) {
  ShowForm();
  ASSERT_EQ(Focused(), "edit") << "the first control takes the focus when the form opens";
  const struct {
    bool shift;
    std::vector<std::string> order;
  } cases[] = {
      {false, {"cancel", "ok", "save", "close", "edit", "cancel"}},
      {true, {"edit", "close", "save", "ok", "cancel", "edit"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> visited;
    for (std::size_t k = 0; k < c.order.size(); ++k) {
      PressKey(VK_TAB, c.shift);
      visited.push_back(Focused());
    }
    EXPECT_EQ(visited, c.order) << (c.shift ? "Shift+Tab" : "Tab");
  }
  EXPECT_TRUE(pressed.empty());
  // Tab moved the focus six times in each direction and produced no character for the preview.
  EXPECT_EQ(keys, "") << "Tab is the dialog manager's key, not a character";
}

TEST_F(Dialog, EnterPressesTheFocusedButtonElseTheDefaultOneAndEscapeNothing) {
  ShowForm();
  const struct {
    TControl* focus;
    UINT key;
    std::vector<std::string> pressed;
  } cases[] = {
      {&edit, VK_RETURN, {"ok"}}, {&save, VK_RETURN, {"save"}}, {&cancel, VK_RETURN, {"cancel"}},
      {&edit, VK_ESCAPE, {}},     {&save, VK_ESCAPE, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Name(c.focus) + (c.key == VK_RETURN ? " Enter" : " Escape"));
    // The focus is set directly, so each case starts on its own control whatever the one before
    // left.
    SetFocus(HandleOf(*c.focus));
    pressed.clear();
    PressKey(c.key);
    EXPECT_EQ(pressed, c.pressed);
    // Escape presses nothing and closes nothing: the dialog stays up in every case.
    EXPECT_TRUE(form.Showing());
  }
}

TEST_F(Dialog, FocusThatComesFromTheKeyboardSelectsTheWholeText) {
  edit.SetText("Hello");
  ShowForm();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{5})) << "when the form opens";
  // The caret is put in the middle, at 2. Tabbing away and back must select all five characters
  // again, not restore the caret.
  SendMessageW(HandleOf(edit), EM_SETSEL, 2, 2);
  PressKey(VK_TAB);
  PressKey(VK_TAB, true);
  ASSERT_EQ(Focused(), "edit");
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{5})) << "after Shift+Tab back";
}

TEST_F(Dialog, KeyPreviewSeesCharactersBeforeTheFocusedControl) {
  ShowForm();
  TypeCharacter(HandleOf(edit), L'a');
  // With the preview off, 'b' reaches only the edit box. So keys holds "a" while the box holds
  // both characters.
  form.KeyPreview = false;
  TypeCharacter(HandleOf(edit), L'b');
  EXPECT_EQ(keys, "a");
  EXPECT_EQ(edit.Text(), "ab") << "the control still gets the key after the preview";

  form.KeyPreview = true;
  // The preview closes the form. The character then must not reach the edit box.
  form.OnKeyPress = [this](char) { form.Close(); };
  TypeCharacter(HandleOf(edit), L'c');
  EXPECT_FALSE(form.Showing());
  EXPECT_EQ(edit.Text(), "ab") << "a key that closed the form goes nowhere else";
}

// The preview has the character as 8 bits of the system's ANSI code page; the edit box keeps its
// text as Unicode and gives it back as UTF-8.
TEST_F(Dialog, CharactersArriveInTheAnsiCodePageAndEditTextIsUtf8) {
  if (GetACP() != 1252) GTEST_SKIP() << "the expected bytes are Windows-1252's; the code page is " << GetACP();
  ShowForm();
  const struct {
    wchar_t typed;
    char previewed;
    const char* utf8;
  } cases[] = {{L'x', 'x', "x"},
               {L'\u00e9', '\xe9', "\xc3\xa9"},
               {L'\u20ac', '\x80', "\xe2\x82\xac"},
               {L'\u4e2d', '?', "\xe4\xb8\xad"}};
  // A character the code page cannot hold reaches the preview as '?', while the edit box still
  // keeps it and returns it as UTF-8.
  for (const auto& c : cases) {
    keys.clear();
    edit.SetText("");
    TypeCharacter(HandleOf(edit), c.typed);
    EXPECT_EQ(keys, std::string(1, c.previewed)) << c.utf8;
    EXPECT_EQ(edit.Text(), c.utf8);
  }
  // The literal is split because 'e' is a hex digit: written as one literal, "\x9fe" would become
  // a single escape.
  edit.SetText(
      "Gr\xc3\xbc\xc3\x9f"
      "e");
  EXPECT_EQ(edit.Text(),
            "Gr\xc3\xbc\xc3\x9f"
            "e");
}

TEST_F(Dialog, ClosingAsksTheFormFirst) {
  ShowForm();
  bool allow = false;
  int asked = 0;
  // The form asks OnCloseQuery on every close request. false keeps it open.
  form.OnCloseQuery = [&] {
    ++asked;
    return allow;
  };
  // WM_CLOSE is posted and drained, so it goes through the window procedure the way a close from
  // the system would.
  PostMessageW(HandleOf(form), WM_CLOSE, 0, 0);
  DrainMessages();
  EXPECT_TRUE(form.Showing());
  allow = true;
  PostMessageW(HandleOf(form), WM_CLOSE, 0, 0);
  DrainMessages();
  EXPECT_FALSE(form.Showing());
  // Both requests were asked about, including the one that was allowed.
  EXPECT_EQ(asked, 2);
}

TEST_F(Dialog, AnErrorInAHandlerGoesToTheErrorHandlerAndTheDialogGoesOn) {
  ShowForm();
  // save's own handler is replaced by one that throws, so save is never recorded in pressed.
  save.OnClick = [] { throw std::runtime_error("the disk is full"); };
  SetFocus(HandleOf(save));
  testing::internal::CaptureStderr();
  PressKey(VK_RETURN);
  // The error's text reaches stderr as a single line, and the form stays open.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmora: the disk is full\n");
  EXPECT_TRUE(form.Showing());
  SetFocus(HandleOf(edit));
  PressKey(VK_RETURN);
  // After the error, Enter in the edit box still presses the default button. ok is the only name
  // recorded.
  EXPECT_EQ(pressed, std::vector<std::string>{"ok"});
}

TEST_F(Dialog, ShowModalReturnsTheResultAButtonSetsWithOtherFormsDisabled) {
  TForm other(0, 0, 100, 100, "Other");
  other.Show();
  bool otherEnabled = true;
  // The handler records whether the other form was disabled while the modal loop ran, then ends
  // the loop with mrOk.
  ok.OnClick = [&] {
    otherEnabled = IsWindowEnabled(HandleOf(other)) != 0;
    form.SetModalResult(mrOk);
  };
  // Waiting in the queue until the modal loop takes it, for the box that has the focus then.
  PostMessageW(HandleOf(edit), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_FALSE(form.Showing());
  EXPECT_FALSE(otherEnabled);
  // After ShowModal returns, the other form is enabled again.
  EXPECT_TRUE(IsWindowEnabled(HandleOf(other)));
}

TEST_F(Dialog, ADialogFrameKeepsTheClientSizeTheFormWasMadeWith) {
  form.SetBorderStyle(bsDialog);
  // Only the system menu icon is set, so the style must hold a caption and a system menu but no
  // sizing frame, minimise box or maximise box.
  form.SetBorderIcons(biSystemMenu);
  ShowForm();
  // Width and Height are client sizes, so the dialog frame does not change them.
  EXPECT_EQ(form.Width(), 442);
  EXPECT_EQ(form.Height(), 240);
  const LONG_PTR style = GetWindowLongPtrW(HandleOf(form), GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            WS_CAPTION | WS_SYSMENU);
}

TEST_F(Dialog, IconsInTwoSizesOrNone) {
  const Image large{32, 32, 4, std::vector<std::uint8_t>(32 * 32 * 4, 0xC0)};
  const Image small{16, 16, 4, std::vector<std::uint8_t>(16 * 16 * 4, 0xC0)};
  const auto icon = [this](WPARAM kind) { return SendMessageW(HandleOf(form), WM_GETICON, kind, 0); };
  // Two empty images leave the form with no big icon.
  form.SetIcons(Image{}, Image{});
  EXPECT_EQ(icon(ICON_BIG), 0);
  form.SetIcons(large, small);
  EXPECT_NE(icon(ICON_BIG), 0);
  EXPECT_NE(icon(ICON_SMALL), 0);
  // Each size gets its own icon handle.
  EXPECT_NE(icon(ICON_BIG), icon(ICON_SMALL));
}

// A caption wider than its bounds widens the label, and one that would then reach past its
// parent's right edge moves left to end inside it.
TEST_F(Dialog, LabelsSizeToTheirCaptionAndStayInsideTheirParent) {
  const struct {
    TBounds bounds;
    const char* caption;
  } cases[] = {{{8, 10, 20, 16}, "A caption longer than twenty pixels"},
               {{400, 10, 20, 16}, "A caption that would run past the edge"}};
  for (const auto& c : cases) {
    const TLabel& label = *new TLabel(panel, c.bounds, c.caption, font);
    EXPECT_GT(label.Width(), 100) << c.caption;
    // The right edge must stay at least 5 pixels inside the panel's width. The second caption
    // starts at 400, so the label must move left.
    EXPECT_LE(label.Left() + label.Width(), panel.Width() - 1 - 4) << c.caption;
    // Only the horizontal position may change; the top stays as given.
    EXPECT_EQ(label.Top(), c.bounds.top);
  }
}

TEST_F(Dialog, LabelsTakeClicksAndPicturesKeepTheirBounds) {
  TLabel& link = *new TLabel(panel, {300, 200, 60, 16}, "link", TControlFont{"MS Sans Serif", -13, false, true, clNavy});
  int clicks = 0;
  link.OnClick = [&] { ++clicks; };
  link.HandCursor = true;
  link.SetHint("go there");
  TImage& image = *new TImage(panel, {2, 2, 40, 30});
  image.SetPicture(Image{100, 80, 3, std::vector<std::uint8_t>(100 * 80 * 3, 0x80)});
  ShowForm();
  // A button-down and a button-up at the same point make one click.
  PostMessageW(HandleOf(link), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(HandleOf(link), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  DrainMessages();
  EXPECT_EQ(clicks, 1);
  // WM_SETCURSOR is sent directly with HTCLIENT, as when the mouse is over the label. With
  // HandCursor set, the label shows the system's hand cursor.
  SendMessageW(HandleOf(link), WM_SETCURSOR, reinterpret_cast<WPARAM>(HandleOf(link)), MAKELPARAM(HTCLIENT, 0));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
  EXPECT_EQ(std::make_pair(image.Width(), image.Height()), std::make_pair(40, 30));
  image.SetPicture(Image{});
  // Neither a 100 x 80 picture nor an empty one changes the control's 40 x 30 bounds.
  EXPECT_EQ(std::make_pair(image.Width(), image.Height()), std::make_pair(40, 30));
}

// The pixels the screen shows at bounds of window's client area.
Image ScreenPixels(HWND window, TBounds bounds) {
  POINT corner{bounds.left, bounds.top};
  // The client corner is converted to screen coordinates because the copy reads from the screen's
  // device context.
  ClientToScreen(window, &corner);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // The zero-filled image serves only to make a bitmap of the right size through BitmapFromImage.
  Image blank{bounds.width, bounds.height, 4, std::vector<std::uint8_t>(bounds.width * bounds.height * 4)};
  HBITMAP bitmap = BitmapFromImage(blank);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, bounds.width, bounds.height, screen, corner.x, corner.y, SRCCOPY);
  // The previous bitmap is selected back so the captured bitmap is free to be read and then
  // deleted. GDI does not delete a bitmap that is still selected into a DC.
  SelectObject(memory, previous);
  BITMAPINFO info{};
  // A negative height asks GetDIBits for a top-down layout, so row 0 is the top row, as in Image.
  // The format is 32 bits per pixel, with bytes in blue, green, red order.
  info.bmiHeader = {sizeof info.bmiHeader, bounds.width, -bounds.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  Image shot{bounds.width, bounds.height, 3, std::vector<std::uint8_t>(bounds.width * bounds.height * 3)};
  std::vector<std::uint8_t> bgra(blank.pixels.size());
  GetDIBits(memory, bitmap, 0, bounds.height, bgra.data(), &info, DIB_RGB_COLORS);
  for (std::size_t k = 0; k < shot.pixels.size() / 3; ++k) {
    // Each 4-byte blue-green-red pixel becomes a red-green-blue triple, and the fourth byte is
    // dropped.
    shot.pixels[3 * k] = bgra[4 * k + 2];
    shot.pixels[3 * k + 1] = bgra[4 * k + 1];
    shot.pixels[3 * k + 2] = bgra[4 * k];
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return shot;
}

// How many pixels of picture have each colour of colours (exactly).
std::vector<int> CountColors(const Image& picture, const std::vector<COLORREF>& colours) {
  std::vector<int> counts(colours.size());
  for (std::size_t k = 0; k < picture.pixels.size(); k += 3) {
    // RGB packs the triple into a COLORREF, so the colours must match exactly, with no tolerance.
    const COLORREF pixel = RGB(picture.pixels[k], picture.pixels[k + 1], picture.pixels[k + 2]);
    for (std::size_t c = 0; c < colours.size(); ++c) counts[c] += pixel == colours[c] ? 1 : 0;
  }
  return counts;
}

// The banner's labels stand on the picture: around their letters the picture shows, not the
// panel's colour; a label beside the picture stands on the panel.
TEST_F(Dialog, LabelsShowWhatLiesBeneathThem) {
  constexpr COLORREF kGreen = RGB(0, 160, 0);
  constexpr COLORREF kNavy = RGB(0, 0, 128);
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  TPanel& banner = *new TPanel(panel, {1, 100, 440, 90}, bvNone, clWhite);
  TImage& picture = *new TImage(banner, {0, 0, 300, 90});
  picture.SetPicture(Image{300, 90, 3, [] {
                             std::vector<std::uint8_t> green(300 * 90 * 3);
                             // Only the second byte of each triple is set to 160, which makes
                             // every pixel RGB(0, 160, 0), that is kGreen.
                             for (std::size_t k = 1; k < green.size(); k += 3) green[k] = 160;
                             return green;
                           }()});
  const TControlFont navy{"MS Sans Serif", -13, false, true, clNavy};
  const TLabel& onPicture = *new TLabel(banner, {20, 20, 100, 16}, "MMMM on the picture", navy);
  const TLabel& beside = *new TLabel(banner, {310, 20, 100, 16}, "MMMM", navy);
  ShowForm();
  const struct {
    const TLabel* label;
    COLORREF ground;
    COLORREF other;
  } cases[] = {{&onPicture, kGreen, kWhite}, {&beside, kWhite, kGreen}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label->Caption());
    // Only 14 rows from the label's top are sampled, across the label's full width.
    const Image shot = ScreenPixels(HandleOf(banner), {c.label->Left(), c.label->Top(), c.label->Width(), 14});
    const std::vector<int> counts = CountColors(shot, {kNavy, c.ground, c.other});
    EXPECT_GT(counts[0], 20) << "the letters";
    EXPECT_GT(counts[1], shot.width * shot.height / 3) << "what they stand on";
    // None of the other colour may show. For the label on the picture, that means no white panel
    // ground is painted under the letters. For the label beside it, no green shows.
    EXPECT_EQ(counts[2], 0);
  }
}

// A picture is drawn at its own size from the control's top-left corner, clipped by the control,
// whatever the control's size: a picture wider and shorter than its control (as the dialog's
// banner is) keeps every column, and below it the parent's colour shows.
TEST_F(Dialog, PicturesShowAtTheirOwnSizeFromTheTopLeftClipped) {
  constexpr int kWidth = 120, kHeight = 50;  // the picture; the control is 100 x 60
  // Red grows with x and green with y, and blue alternates 40 and 200 like a chequerboard, so a
  // shift of one pixel either way is caught. The largest values, 119 * 2 = 238 and 49 * 4 = 196,
  // fit in a byte.
  const auto colourAt = [](int x, int y) { return RGB(x * 2, y * 4, (x + y) % 2 == 0 ? 40 : 200); };
  Image pattern{kWidth, kHeight, 3, std::vector<std::uint8_t>(kWidth * kHeight * 3)};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF colour = colourAt(x, y);
      // Rows are stored one after another, 3 bytes a pixel. For example, (1, 0) starts at byte 3
      // and (0, 1) at byte 360.
      std::uint8_t* p = &pattern.pixels[static_cast<std::size_t>((y * kWidth + x) * 3)];
      p[0] = GetRValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetBValue(colour);
    }
  TPanel& banner = *new TPanel(panel, {1, 100, 200, 80}, bvNone, clWhite);
  TImage& picture = *new TImage(banner, {2, 2, 100, 60});
  picture.SetPicture(pattern);
  ShowForm();
  const Image shot = ScreenPixels(HandleOf(picture), {0, 0, 100, 60});
  int wrong = 0;
  std::string first;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      const std::uint8_t* p = &shot.pixels[static_cast<std::size_t>((y * 100 + x) * 3)];
      // Rows 50 to 59 lie below the picture's 50 rows, where the banner's white must show.
      const COLORREF expected = y < kHeight ? colourAt(x, y) : RGB(255, 255, 255);
      if (RGB(p[0], p[1], p[2]) == expected) continue;
      // Only the first mismatch is kept for the message, but all of them are counted.
      if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  EXPECT_EQ(wrong, 0) << "pixels unlike the picture's own, the first at " << first;
}

// The saver's kind of form: no control that takes the focus, so every key is a character for it.
class SaverForm : public ::testing::Test {
 protected:
  SaverForm() {
    Application().Initialize();
    form.KeyPreview = true;
    form.OnKeyPress = [this](char key) { keys += key; };
  }
  TForm form{50, 60, 320, 200, "Saver"};
  std::string keys;
};

TEST_F(SaverForm, EveryKeyThatMakesACharacterIsPreviewedModifiersAreNot) {
  form.Show();
  DrainMessages();
  // No control takes the focus, so the form's own window must hold it.
  ASSERT_EQ(GetFocus(), HandleOf(form));
  const UINT pressed[] = {VK_SHIFT, VK_CONTROL, VK_LEFT, VK_F5, 'A', VK_ESCAPE, VK_RETURN, VK_TAB, VK_SPACE};
  for (UINT key : pressed) {
    PressKey(key);
  }
  // Shift, Control, Left and F5 make no character. 'A' without Shift gives "a". Escape, Enter, Tab
  // and Space give "\x1b", "\r", "\t" and " ".
  EXPECT_EQ(keys, "a\x1b\r\t ");
}

TEST_F(SaverForm, MouseMovesAndWheelNotchesArriveInFormPixels) {
  form.Show();
  DrainMessages();
  std::vector<std::pair<int, int>> moves;
  form.OnMouseMove = [&](int x, int y) { moves.emplace_back(x, y); };
  std::vector<std::vector<int>> wheels;
  form.OnMouseWheel = [&](int delta, int x, int y) {
    wheels.push_back({delta, x, y});
    return true;
  };
  // WM_MOUSEMOVE carries client coordinates, which come through unchanged. A held button does not
  // stop the move from being reported.
  PostMessageW(HandleOf(form), WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
  PostMessageW(HandleOf(form), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 5));
  POINT origin{0, 0};
  ClientToScreen(HandleOf(form), &origin);
  const struct { short delta; } notches[] = {{120}, {-120}, {240}};
  for (const auto& notch : notches) {
    // WM_MOUSEWHEEL carries screen coordinates, so the point is built from the client origin plus
    // (7, 9) and must come back as (7, 9).
    PostMessageW(HandleOf(form), WM_MOUSEWHEEL, MAKEWPARAM(0, notch.delta), MAKELPARAM(origin.x + 7, origin.y + 9));
  }
  DrainMessages();
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{10, 20}, {300, 5}}));
  // Each notch arrives as its own event, with its delta unchanged, 240 included.
  EXPECT_EQ(wheels, (std::vector<std::vector<int>>{{120, 7, 9}, {-120, 7, 9}, {240, 7, 9}}));
}

TEST_F(SaverForm, StayOnTopBorderlessMaximisedCoversTheScreen) {
  int resized = 0;
  form.OnResize = [&] { ++resized; };
  form.SetFormStyle(fsStayOnTop);
  form.SetWindowState(wsMaximized);
  form.SetBorderStyle(bsNone);
  form.Show();
  DrainMessages();
  EXPECT_EQ(form.Left(), 0);
  EXPECT_EQ(form.Top(), 0);
  EXPECT_EQ(form.Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(form.Height(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_NE(GetWindowLongPtrW(HandleOf(form), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // Borderless means no caption and no sizing frame, so the client area is the whole screen.
  EXPECT_EQ(GetWindowLongPtrW(HandleOf(form), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
  // Maximising must raise OnResize at least once.
  EXPECT_GE(resized, 1);
}

TEST_F(SaverForm, ANormalFormKeepsItsPlaceAndClientSize) {
  form.Show();
  DrainMessages();
  EXPECT_EQ(form.Width(), 320);
  EXPECT_EQ(form.Height(), 200);
  // SetBounds sets the client size: 200 x 150 is read back as given.
  form.SetBounds(70, 80, 200, 150);
  EXPECT_EQ(form.Width(), 200);
  EXPECT_EQ(form.Height(), 150);
  EXPECT_EQ(GetWindowLongPtrW(HandleOf(form), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

}  // namespace

namespace {

// A form that follows the display's density, as the settings dialog is made, moved (by a message
// as the system sends it) to a monitor of another density and back. The prefix the tests run in
// has one density, 96 dpi, where the designed layout shows as it is.
class DenseForm : public ::testing::Test {
 protected:
  DenseForm() { Application().Initialize(); }

  // A window's place in its parent (a form's client size), in pixels.
  static TBounds PlaceOf(const TControl& control) {
    // Left and Top are relative to the parent's client area.
    return {control.Left(), control.Top(), control.Width(), control.Height()};
  }
  static int FontHeight(const TControl& control) {
    LOGFONTW font{};
    // WM_GETFONT returns the control's font handle, and GetObjectW fills the LOGFONTW from it. A
    // negative lfHeight is a character height in pixels.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(HandleOf(control), WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
  }
  // Whether the control's caption, in the font it has, fits inside its client area.
  static ::testing::AssertionResult CaptionFits(const TControl& control) {
    HWND handle = HandleOf(control);
    wchar_t caption[64] = {};
    // At most 63 characters are read, leaving room for the terminating null.
    const int length = GetWindowTextW(handle, caption, 64);
    HDC dc = GetDC(handle);
    // The control's own font is selected into the DC so the measured extent is the one it draws.
    // The previous font is put back before the DC is released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)));
    SIZE text{};
    GetTextExtentPoint32W(dc, caption, length, &text);
    SelectObject(dc, previous);
    ReleaseDC(handle, dc);
    RECT client{};
    GetClientRect(handle, &client);
    if (text.cx <= client.right && text.cy <= client.bottom) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a caption of " << text.cx << "x" << text.cy << " in " << client.right
                                         << "x" << client.bottom;
  }
  // As the system suggests the window's new rectangle: its corner kept, its client area grown
  // with the density (the frame is Wine's, the same at every density).
  void MoveToDensity(int dpi) {
    RECT window{};
    GetWindowRect(HandleOf(form), &window);
    // The suggested rectangle keeps the window's corner and grows its right and bottom edges by
    // the new client size minus the current one. For example, going from 96 to 192 dpi, 600 - 300
    // adds 300 to the right edge.
    RECT suggested{window.left, window.top, window.right + 300 * dpi / 96 - form.Width(),
                   window.bottom + 200 * dpi / 96 - form.Height()};
    // Both halves of wParam carry the new dpi, and lParam points at the suggested rectangle, as
    // the system sends them.
    SendMessageW(HandleOf(form), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    DrainMessages();
  }

  const TControlFont font;
  TForm form{100, 100, 300, 200, "Dense", fsPixelDensity};
  TPanel& panel = *new TPanel(form, {0, 0, 300, 200}, bvRaised);
  TGroupBox& group = *new TGroupBox(panel, {6, 9, 288, 89}, "Settings", font);
  TLabel& label = *new TLabel(group, {8, 24, 30, 13}, "Your 3D text", TControlFont{"MS Sans Serif", -11, true});
  TEdit& edit = *new TEdit(group, {8, 40, 200, 21}, font);
  TButton& save = *new TButton(group, {214, 38, 65, 25}, "Save", font);
  TButton& close = *new TButton(panel, {112, 163, 75, 25}, "Close", font);
};

TEST_F(DenseForm, AMoveToAnotherDensityPlacesAndLettersEveryControlAnewAndBackAgain) {
  // At 96 dpi the designed 300 pixels show unchanged. Any other width means the run is not at that
  // density.
  ASSERT_EQ(form.Width(), 300) << "the tests' prefix is not at 96 dpi";
  form.Show();
  DrainMessages();
  // The panel fills the form, 300 x 200 grown by the density.
  const struct {
    int dpi;
    TBounds group, edit, save, close;
    int labelLeft, labelTop, fontHeight;
  } densities[] = {
      {192, {12, 18, 576, 178}, {16, 80, 400, 42}, {428, 76, 130, 50}, {224, 326, 150, 50}, 16, 48, -22},
      {144, {9, 14, 432, 133}, {12, 60, 300, 32}, {321, 57, 98, 38}, {168, 245, 113, 37}, 12, 36, -17},
      {96, {6, 9, 288, 89}, {8, 40, 200, 21}, {214, 38, 65, 25}, {112, 163, 75, 25}, 8, 24, -11},
  };
  // Rectangles scale by their edges. For example, the group at 144 dpi: left 6 to 9, top 9 to 13.5
  // to 14, right 294 to 441, bottom 98 to 147, which gives 432 x 133. The font height goes from
  // -11 to -16.5 to -17. The last row, at 96 dpi, checks the way back to the design.
  for (const auto& d : densities) {
    MoveToDensity(d.dpi);
    const auto same = [](const TBounds& a, const TBounds& b) {
      return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    };
    // 300 * 144 / 96 is exactly 450, so the integer division loses nothing at the densities used
    // here.
    const TBounds whole{0, 0, 300 * d.dpi / 96, 200 * d.dpi / 96};
    EXPECT_EQ(form.Width(), whole.width) << d.dpi;
    EXPECT_EQ(form.Height(), whole.height) << d.dpi;
    const std::pair<const TControl*, TBounds> places[] = {
        {&panel, whole}, {&group, d.group}, {&edit, d.edit}, {&save, d.save}, {&close, d.close}};
    for (const auto& [control, expected] : places) {
      const TBounds seen = PlaceOf(*control);
      EXPECT_TRUE(same(seen, expected)) << d.dpi << " dpi: " << seen.left << "," << seen.top << " " << seen.width << "x"
                                        << seen.height;
    }
    EXPECT_EQ(label.Left(), d.labelLeft) << d.dpi;
    EXPECT_EQ(label.Top(), d.labelTop) << d.dpi;
    // These four controls share the fixture's default font. The label has its own font and is
    // checked only for its place and its fit.
    for (const TControl* lettered : std::initializer_list<const TControl*>{&group, &edit, &save, &close})
      EXPECT_EQ(FontHeight(*lettered), d.fontHeight) << d.dpi;
    // Widened fonts must not overflow the label or the buttons at any density.
    for (const TControl* captioned : std::initializer_list<const TControl*>{&label, &save, &close})
      EXPECT_TRUE(CaptionFits(*captioned)) << d.dpi << " dpi, " << GetWindowTextLengthW(HandleOf(*captioned));
  }
}

// The full-screen form is sized by the system: a move across monitors leaves it as it is.
TEST_F(DenseForm, AFormThatKeepsItsPixelsIgnoresADensityChange) {
  // This form is made without fsPixelDensity, so the suggested 800 x 600 rectangle must not be
  // taken.
  TForm still{100, 100, 300, 200, "Still"};
  RECT suggested{100, 100, 900, 700};
  SendMessageW(HandleOf(still), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  DrainMessages();
  EXPECT_EQ(still.Width(), 300);
  EXPECT_EQ(still.Height(), 200);
}

}  // namespace
