#pragma once
// A system font description, like the forms library's TFont: what a component asks the font
// system for. Owned by the component that uses it; every change runs the change callback once.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/fonts/FontStyle.h"

class TFont {
 public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  // Logical height in pixels at 96 dots per inch: negative is the em height (character height),
  // positive the cell height (ascent + descent); 0 asks for the default (Size 8).
  int Height() const { return height_; }
  void SetHeight(int height);
  // Points: Size = -Height * 72 / 96, rounded. Setting it sets Height.
  int Size() const;
  void SetSize(int points);
  std::uint32_t Color() const { return color_; }  // 0x00BBGGRR
  void SetColor(std::uint32_t color);
  int Charset() const { return charset_; }
  void SetCharset(int charset);
  // Copies every field, then runs the change callback once.
  void Assign(const TFont& other);

  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void Changed();

  std::string name_ = "MS Sans Serif";
  TFontStyles style_ = 0;
  int height_ = -11;
  std::uint32_t color_ = 0;
  int charset_ = 1;  // DEFAULT_CHARSET
  std::function<void()> onChange_;
};
