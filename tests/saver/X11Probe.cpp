// A small X client the end-to-end tests use to look at the screen:
//   x11probe cursor                  prints "hidden" or "visible": whether the cursor image now
//                                    shown has any opaque pixel
//   x11probe shot WINDOW FILE.png    writes the window's pixels (root: "root")
//   x11probe window W H [nested]     makes a plain W x H window, prints its id, and keeps it
//                                    until killed (a preview host); prints "button" or "key"
//                                    for each button or key press that reaches it. nested: the
//                                    window is the child of a top-level window of its size, whose
//                                    id follows on the same line
//   x11probe destroy WINDOW          destroys another client's window (and all inside it)
//   x11probe paint X Y W H RRGGBB    makes a window of one colour at X,Y that no window manager
//                                    moves (a user's window left on a monitor), prints its id,
//                                    and keeps it until killed
//   x11probe watch-maps              prints "ready", then "map W" or "map W override" for every
//                                    window mapped on the root (override: one that no window
//                                    manager looks after) until killed
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/image/Image.h"

namespace {

int CursorState(Display* display) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return 1;
  bool opaque = false;
  for (int i = 0; i < image->width * image->height; ++i) opaque = opaque || ((image->pixels[i] >> 24) & 0xff) != 0;
  std::printf("%s\n", opaque ? "visible" : "hidden");
  XFree(image);
  return 0;
}

int Shot(Display* display, const char* windowText, const char* file) {
  const Window window =
      std::strcmp(windowText, "root") == 0 ? DefaultRootWindow(display) : std::strtoul(windowText, nullptr, 0);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  XImage* ximage = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (ximage == nullptr) return 1;
  Image image{attributes.width, attributes.height, 3, {}};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned long pixel = XGetPixel(ximage, x, y);
      image.pixels.push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xff));
      image.pixels.push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xff));
      image.pixels.push_back(static_cast<std::uint8_t>(pixel & 0xff));
    }
  }
  XDestroyImage(ximage);
  WritePngFile(file, image);
  return 0;
}

int HostWindow(Display* display, int width, int height, bool nested) {
  const Window root = DefaultRootWindow(display);
  const Window parent = nested ? XCreateSimpleWindow(display, root, 0, 0, width, height, 0, 0, 0) : root;
  const Window window = XCreateSimpleWindow(display, parent, 0, 0, width, height, 0, 0, 0x203040);
  XSelectInput(display, window, ButtonPressMask | KeyPressMask);
  XMapWindow(display, window);
  if (nested) XMapWindow(display, parent);
  XSync(display, False);
  if (nested) std::printf("%lu %lu\n", window, parent);
  else std::printf("%lu\n", window);
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ButtonPress) std::printf("button\n");
    if (event.type == KeyPress) std::printf("key\n");
    std::fflush(stdout);
  }
}

int DestroyWindow(Display* display, const char* windowText) {
  XDestroyWindow(display, std::strtoul(windowText, nullptr, 0));
  XSync(display, False);
  return 0;
}

int PaintWindow(Display* display, int x, int y, int width, int height, unsigned long rgb) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = rgb;
  const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("%lu\n", window);
  std::fflush(stdout);
  for (;;) pause();
}

int WatchMaps(Display* display) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == root) {
      std::printf("map 0x%lx%s\n", event.xmap.window, event.xmap.override_redirect ? " override" : "");
      std::fflush(stdout);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "cursor") return CursorState(display);
  if (command == "shot" && argc == 4) return Shot(display, argv[2], argv[3]);
  if (command == "window" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "nested") == 0))) {
    return HostWindow(display, std::atoi(argv[2]), std::atoi(argv[3]), argc == 5);
  }
  if (command == "destroy" && argc == 3) return DestroyWindow(display, argv[2]);
  if (command == "paint" && argc == 7) {
    return PaintWindow(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                       std::strtoul(argv[6], nullptr, 16));
  }
  if (command == "watch-maps") return WatchMaps(display);
  std::fprintf(stderr, "usage: x11probe cursor | shot WINDOW FILE.png | window W H [nested] | destroy WINDOW | "
                       "paint X Y W H RRGGBB | watch-maps\n");
  return 2;
}
