#pragma once
// The style set of a system font, as the Windows LOGFONT flags that select a face.
enum TFontStyle : unsigned { fsBold = 1u << 0, fsItalic = 1u << 1, fsUnderline = 1u << 2, fsStrikeOut = 1u << 3 };
using TFontStyles = unsigned;  // a set of TFontStyle
