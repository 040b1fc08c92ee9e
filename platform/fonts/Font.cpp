/*
 * Keeps a font request and reports each real change through the optional change callback. A setter
 * given the current value does nothing, while Assign always reports once. Size and SetSize convert
 * between points and the stored height at 96 dots per inch.
 */
#include "platform/fonts/Font.h"

#include <cmath>

namespace {
constexpr int kScreenDPI = 96;
constexpr int kPointsPerInch = 72;
}  // namespace

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

int TFont::Size() const {
  // The default height -11 gives 11 * 72 / 96 = 8.25, rounded to 8. A positive (cell) height gives
  // a negative size.
  return static_cast<int>(std::lround(-static_cast<double>(height_) * kPointsPerInch / kScreenDPI));
}

void TFont::SetSize(int points) {
  // SetSize(8) stores -lround(10.67) = -11, so the default round-trips. Going through SetHeight
  // means the callback fires only if the height differs.
  SetHeight(-static_cast<int>(std::lround(static_cast<double>(points) * kScreenDPI / kPointsPerInch)));
}

void TFont::SetColor(std::uint32_t color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetCharset(int charset) {
  if (charset == charset_) return;
  charset_ = charset;
  Changed();
}

void TFont::Assign(const TFont& other) {
  name_ = other.name_;
  style_ = other.style_;
  height_ = other.height_;
  color_ = other.color_;
  charset_ = other.charset_;
  // Runs even when every copied field already matched.
  Changed();
}

void TFont::Changed() {
  if (onChange_) onChange_();
}
