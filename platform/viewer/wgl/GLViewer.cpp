#include "platform/viewer/GLViewer.h"

// First: windows.h, with its MessageBox macro undone before Application.h is read.
#include "platform/app/win32/Native.h"

#include <windowsx.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/win32/FormWindow.h"
#include "platform/gl/GLEntryPoints.h"
#include "platform/viewer/FramePacer.h"
#include "platform/viewer/FrameRateMeter.h"
#include "platform/viewer/OverlayState.h"
#include "platform/viewer/ViewerParts.h"
#include "platform/viewer/wgl/StepScheduler.h"
#include "platform/viewer/wgl/VerticalSync.h"
#include "platform/viewer/wgl/WindowGLContext.h"

// Sections: the viewer's window class and input; the viewer's window; the viewer.

// --- the viewer's window class and input

namespace {

constexpr const wchar_t* kViewerClass = L"VelmoraSceneViewer";
// wParam: the stepping run it was posted in.
constexpr UINT kStepMessage = WM_APP + 1;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CS_OWNDC: the window keeps one device context for its life, the one its GL context is made
// current on.
void RegisterViewerClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kViewerClass;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      throw std::runtime_error("cannot register the scene viewer's window class: " + SystemErrorText(GetLastError()));
    }
    return true;
  }();
  (void)registered;
}

std::optional<TMouseButton> PressedButton(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return mbLeft;
    case WM_RBUTTONDOWN: return mbRight;
    case WM_MBUTTONDOWN: return mbMiddle;
    default: return std::nullopt;
  }
}

// The keys and buttons a mouse message says are held (Alt, which it leaves out, from the keyboard).
TShiftState ShiftStateOf(WPARAM keys) {
  const std::pair<WPARAM, TShiftState> bits[] = {
      {MK_SHIFT, ssShift}, {MK_CONTROL, ssCtrl}, {MK_LBUTTON, ssLeft}, {MK_RBUTTON, ssRight}, {MK_MBUTTON, ssMiddle}};
  TShiftState state = GetKeyState(VK_MENU) < 0 ? ssAlt : 0;
  for (const auto& [bit, shift] : bits) {
    if ((keys & bit) != 0) state |= shift;
  }
  return state;
}

constexpr WPARAM kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

}  // namespace

// --- the viewer's window

namespace {

// The form whose whole client area bounds cover; none when parent is no form or bounds leave some
// of it uncovered.
FormWindow* FilledForm(const TControl& parent, TBounds bounds) {
  auto* form = dynamic_cast<FormWindow*>(&parent.Native());
  RECT client{};
  if (form == nullptr || !GetClientRect(form->Handle(), &client)) return nullptr;
  const bool fills = bounds.left == 0 && bounds.top == 0 && bounds.width == client.right && bounds.height == client.bottom;
  return fills ? form : nullptr;
}

// The viewer's window is the control: its place, size and visibility. Where it fills its form, it
// draws into the form's own window instead, which takes the client area's painting and mouse
// messages for it while it shows; the viewer's window then has an empty region, so that it neither
// covers the picture nor takes a click. The user sees no difference; Wine, which shows GL drawn
// into a child window only in a window of its own kept off an X server's screen, then shows the
// picture on the screen.
class ViewerWindow : public NativeWindow {
 public:
  ViewerWindow(TGLViewer& viewer, TViewerContent& content, const TControl& parent, TBounds bounds)
      : viewer_(viewer), content_(content), form_(FilledForm(parent, bounds)) {
    RegisterViewerClass();
    Adopt(CreateChild(parent, kViewerClass, "", WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, bounds),
          "the scene viewer's window");
    if (form_ != nullptr) {
      // The form's window takes its pixel format only when the viewer first draws there (Draw):
      // until then the form may still become a preview inside another program's window.
      SetWindowRgn(Handle(), CreateRectRgn(0, 0, 0, 0), FALSE);
      form_->SetOccupant(this);
      surface_ = form_->Handle();
    } else {
      surface_ = Handle();
      context_ = std::make_unique<WindowGLContext>(surface_);
    }
    stepper_ = std::make_unique<StepScheduler>(Handle(), kStepMessage);
  }
  ~ViewerWindow() override {
    if (form_ != nullptr) form_->SetOccupant(nullptr);
    stepper_.reset();
    context_.reset();
  }

  // The window the frames are drawn into.
  HWND Surface() const { return surface_; }

  TFramePacer pacer;
  std::vector<TBounds> parts;
  bool showFrameRate = false;

  void SetFrameRateCap(int framesPerSecond) {
    const bool stepping = stepper_->Running();
    StopStepping();
    pacer.SetFrameRateCap(framesPerSecond);
    if (stepping) StartStepping();
  }

  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kStepMessage) {
      if (stepper_->IsCurrent(wParam)) Step();
      return 0;
    }
    if (const auto button = PressedButton(message)) {
      SetCapture(Handle());  // a drag goes on outside the window, as long as a button is held
      if (viewer_.OnMouseDown) {
        viewer_.OnMouseDown(*button, ShiftStateOf(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      }
      return 0;
    }
    switch (message) {
      case WM_MOUSEMOVE:
        if (viewer_.OnMouseMove) viewer_.OnMouseMove(ShiftStateOf(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        if ((wParam & kAnyButton) == 0) ReleaseCapture();
        return 0;
      case WM_ERASEBKGND:  // every frame covers the whole window
        return 1;
      case WM_SIZE:
        InvalidateRect(surface_, nullptr, FALSE);
        return 0;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_SHOWWINDOW:
        if (wParam == FALSE) StopStepping();
        break;
      case WM_DESTROY:
        StopStepping();
        break;
      default: break;
    }
    return NativeWindow::Message(message, wParam, lParam);
  }

 private:
  // A window shows when it and every window holding it are visible, and only then is it
  // painted: the first paint starts stepping, and a step that finds the window hidden stops it.
  void Paint() {
    // Drawing into the form's window leaves the viewer's own window nothing to paint, but the
    // system may still mark it for painting (Wine does, its empty region notwithstanding).
    if (surface_ != Handle()) ValidateRect(Handle(), nullptr);
    PAINTSTRUCT paint{};
    BeginPaint(surface_, &paint);
    EndPaint(surface_, &paint);
    Draw();
    if (!stepper_->Running()) StartStepping();
  }

  void Draw() {
    const double start = SteadySeconds();
    if (!context_) context_ = std::make_unique<WindowGLContext>(surface_);
    if (context_->MakeCurrent()) DisableVerticalSync();
    RECT client{};
    GetClientRect(surface_, &client);
    RenderParts(content_, client.right, client.bottom, parts);
    if (showFrameRate) {
      meter_.FrameDrawn(start, SteadySeconds() - start);
      ForEachPicture(client.right, client.bottom, parts, [this](int width, int height) { DrawFrameRate(width, height); });
    }
    context_->SwapBuffers();
    // Only the frame a step asked for schedules the next step: an exposed window's extra frames
    // must not add steps.
    if (awaitingFrame_) {
      awaitingFrame_ = false;
      stepper_->Schedule(pacer.DelayAfterFrame(SteadySeconds()));
    }
  }

  // One step, then its frame; the frame schedules the next step (Draw). A repeating timer that
  // catches up on missed periods would step many times for each frame drawn.
  void StartStepping() {
    StopStepping();
    pacer.Start(SteadySeconds());
    stepper_->Start();
  }

  void StopStepping() {
    stepper_->Stop();
    awaitingFrame_ = false;
  }

  // Posted messages come before timers and paints, so a step posted after every frame would
  // starve the thread's timers (the cursor watch, a form's clock): the timers that are due run
  // first.
  void Step() {
    RunDueTimers();
    if (!IsWindowVisible(Handle())) {
      StopStepping();
      return;
    }
    awaitingFrame_ = true;
    Application().Guarded([this] { content_.StepFrame(); });
    InvalidateRect(surface_, nullptr, FALSE);
  }

  static void RunDueTimers() {
    MSG timer{};
    while (PeekMessageW(&timer, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageW(&timer);
  }

  // At the bottom-left corner, clear of the clock that rises from the top-left. The font's
  // display lists belong to the context, made the first time.
  void DrawFrameRate(int width, int height) {
    if (fontLists_ == 0) fontLists_ = MakeFontLists();
    const std::string text = meter_.Text();
    DrawOverlay(width, height, [&] {
      glColor3f(1, 1, 0.6f);
      glRasterPos2i(6, 8);
      glListBase(fontLists_);
      glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    });
  }

  GLuint MakeFontLists() const {
    HDC dc = GetDC(surface_);  // the window's own (CS_OWNDC), released by nothing
    HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    HGDIOBJ previous = SelectObject(dc, font);
    const GLuint lists = glGenLists(256);
    wglUseFontBitmapsA(dc, 0, 256, lists);
    SelectObject(dc, previous);
    DeleteObject(font);
    return lists;
  }

  TGLViewer& viewer_;
  TViewerContent& content_;
  FormWindow* form_;
  HWND surface_ = nullptr;
  std::unique_ptr<WindowGLContext> context_;
  std::unique_ptr<StepScheduler> stepper_;
  TFrameRateMeter meter_;
  GLuint fontLists_ = 0;
  bool awaitingFrame_ = false;
};

ViewerWindow& WindowOf(const TGLViewer& viewer) { return dynamic_cast<ViewerWindow&>(viewer.Native()); }

}  // namespace

// --- the viewer

TGLViewer::TGLViewer(TControl& parent, TBounds bounds, TViewerContent& content) : TControl(&parent) {
  SetNative(std::make_unique<ViewerWindow>(*this, content, parent, bounds));
}

void TGLViewer::Invalidate() { InvalidateRect(WindowOf(*this).Surface(), nullptr, FALSE); }

void TGLViewer::SetFrameRateCap(int framesPerSecond) { WindowOf(*this).SetFrameRateCap(framesPerSecond); }

int TGLViewer::FrameRateCap() const { return WindowOf(*this).pacer.FrameRateCap(); }

void TGLViewer::SetShowFrameRate(bool show) { WindowOf(*this).showFrameRate = show; }

void TGLViewer::SetParts(std::vector<TBounds> parts) {
  WindowOf(*this).parts = std::move(parts);
  Invalidate();
}
