// Program entry: a few whole words first (--snapshot, --help, --version, the hosted mode and the
// run options), then the screen saver's own command line through the application object and the
// main window.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "formats/RegisterMeshFormats.h"
#include "platform/app/Application.h"
#include "platform/app/ProgramFolder.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/image/Image.h"
#include "platform/scene/GLCadencer.h"
#include "platform/scene/GLSceneBuffer.h"
#include "saver/HostedRun.h"
#include "saver/RunOptions.h"
#include "scene/MainForm.h"
#include "settings/UserText.h"

namespace {

constexpr const char* kUsage =
    "usage: velmora [/s | /c | /p WINDOW | /a WINDOW] [OPTIONS]\n"
    "       velmora --root | --window-id WINDOW [OPTIONS]\n"
    "       velmora --snapshot FILE.png [--size WIDTHxHEIGHT] [--time SECONDS] [--text TEXT]\n"
    "Run modes:\n"
    "  /s                  run full screen\n"
    "  /c                  show the settings (also with no arguments)\n"
    "  /p WINDOW           show the preview inside the X window WINDOW (decimal or 0x hex)\n"
    "  /a WINDOW           change the saver password (no such password here: ends at once)\n"
    "  --root, -root       draw the scene into the window in $XSCREENSAVER_WINDOW, or else the\n"
    "                      root window (as a screen-saver host starts it)\n"
    "  --window-id WINDOW, -window-id WINDOW\n"
    "                      draw the scene into the X window WINDOW (wins over --root)\n"
    "  --snapshot FILE.png render one full-screen frame offscreen into FILE.png: --size (default\n"
    "                      1280x720), --time SECONDS after the start (default 0)\n"
    "Options:\n"
    "  --text TEXT         show TEXT instead of the stored text (not stored)\n"
    "  --max-fps N         at most N frames a second, 1 to 1000 (default: 30 when drawing into\n"
    "                      a host's window, else as many as the machine draws)\n"
    "  --fps               show the frames per second and the frame time\n"
    "  --help              show this text\n"
    "  --version           show the version\n";

// As in the full-screen run, a stored text that cannot be read is reported and the text node keeps
// its own text; the picture is still written.
void ShowStoredText(TFlagScene& flag) {
  try {
    flag.ShowUserText(RunUserText());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora: %s\n", error.what());
  }
}

// The full-screen scene offscreen through EGL, with no window: the one GL context this process
// makes. One step of the frame driver at the requested time, then one frame.
void WriteSnapshot(const TRunOptions& options) {
  OffscreenGLContext context(options.snapshotWidth, options.snapshotHeight);
  RegisterMeshFormats();
  const std::string folder = ProgramFolder();
  TFlagScene flag(folder);
  flag.Loaded();
  flag.AddFlag(folder);
  ShowStoredText(flag);
  flag.Resize(options.snapshotWidth);
  TGLCadencer cadencer(&flag.Scene1);
  cadencer.SetOnProgress([&flag](double, double newTime) { flag.Progress(newTime); });
  cadencer.ProgressTo(options.snapshotTime);
  TGLSceneBuffer buffer(flag.Scene1, &flag.Camera);
  TFlagScene::SetUpBuffer(buffer);
  buffer.Render(options.snapshotWidth, options.snapshotHeight);
  WritePngFile(*options.snapshotFile, WithoutAlpha(context.ReadPixels()));
}

int RunSnapshot(const TRunOptions& options) {
  try {
    WriteSnapshot(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora: %s\n", error.what());
    return 1;
  }
  return 0;
}

int RunSaver(const TRunOptions& options) {
  TApplication& application = Application();
  application.Initialize(options.rest);
  application.Guarded([&] { ApplyViewerOptions(application.CreateForm<TForm1>(), options); });
  application.Run();
  application.DestroyForms();
  return application.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
  TRunOptions options;
  try {
    options = ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ERunOptionsError& error) {
    std::fprintf(stderr, "velmora: %s (see velmora --help)\n", error.what());
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("Velmora %s\n", VELMORA_VERSION);
    return 0;
  }
  if (options.text) SetRunUserText(*options.text);
  if (options.snapshotFile) return RunSnapshot(options);
  SetCurrentRunOptions(options);
  if (options.Hosted()) return RunHosted(options, [] { Application().CreateForm<TForm1>(); });
  return RunSaver(options);
}
