#pragma once
// The design pictures that ship with the program (platform/image/ProgramPictures.h): the four
// material pictures, the still picture, the dialog's banner and the window icon.
#include <string>

#include "platform/image/Image.h"

class TForm;

inline constexpr const char* kImageConfigFile = "imageconfig.jpg";  // 152 x 112, the still picture
inline constexpr const char* kBannerFile = "banner.jpg";            // 447 x 137, the dialog's banner
inline constexpr const char* kIcon32File = "icon32.png";            // 32 x 32, 16 colours
inline constexpr const char* kIcon16File = "icon16.png";            // 16 x 16, 16 colours

// The JPEG picture name among those of folder (the program's own folder, or a test's); a missing
// or damaged one says so on stderr and gives an empty image (nothing is drawn).
Image LoadPicture(const std::string& folder, const std::string& name);
// The same among the program's own pictures.
Image LoadProgramPicture(const std::string& name);
// Gives form the program's icon (both sizes); a missing picture leaves the form without it.
void SetProgramIcon(TForm& form);
