#include "platform/app/fltk/Fonts.h"

#include <FL/Fl.H>

#include <map>
#include <utility>

#include "platform/fonts/FontLookup.h"

Fl_Font FormFont(const std::string& family, bool bold) {
  static std::map<std::pair<std::string, bool>, Fl_Font> fonts;
  static Fl_Font next = FL_FREE_FONT;
  const auto key = std::make_pair(family, bold);
  if (const auto found = fonts.find(key); found != fonts.end()) return found->second;
  // Xft font names start with a style letter: ' ' plain, 'B' bold. FLTK keeps the pointer.
  static std::map<Fl_Font, std::string> names;
  names[next] = (bold ? "B" : " ") + StandInFamily(family);
  Fl::set_font(next, names[next].c_str());
  fonts[key] = next;
  return next++;
}
