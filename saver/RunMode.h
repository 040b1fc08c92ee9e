#pragma once
// Reading the screen-saver command line: the mode letter and the run mode it selects.
#include <string>
#include <vector>

// Hosted: drawing into a screen-saver host's window, chosen by whole words before the table.
enum class TRunMode { Properties, FullScreen, PasswordChange, Preview, Hosted };

// The second character of the first argument, upper-cased; '\0' when there is no argument or it
// is shorter than two characters. The first character (normally '/' or '-') is not examined.
char ModeLetter(const std::vector<std::string>& params);

// The dispatch table, tested in order: no arguments or 'C' -> Properties; one argument ->
// FullScreen; 'A' -> PasswordChange; 'P' -> Preview; anything else -> FullScreen.
TRunMode ChooseRunMode(const std::vector<std::string>& params);

// A window handle argument: decimal, or hexadecimal with "0x" as X tools print it; 0 when the
// text is not a number in range.
unsigned long ParseWindowHandle(const std::string& text);
// What the user reads when word's value text is not a window handle.
std::string WindowHandleError(const std::string& word, const std::string& text);
