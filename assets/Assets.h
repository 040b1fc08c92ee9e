#pragma once
// The design assets that lie beside the program: pictures and the window icon.
#include <string>

#include "platform/image/Image.h"

class TForm;

inline constexpr const char* kImageConfigFile = "imageconfig.jpg";  // 152 x 112, the still picture
inline constexpr const char* kBannerFile = "banner.jpg";            // 447 x 137, the dialog's banner
inline constexpr const char* kIcon32File = "icon32.png";            // 32 x 32, 16 colours
inline constexpr const char* kIcon16File = "icon16.png";            // 16 x 16, 16 colours

// The picture file name in the program's folder; a missing or damaged file says so on stderr
// and gives an empty image (nothing is drawn).
Image LoadProgramPicture(const std::string& name);
// The same for a JPEG picture anywhere.
Image LoadPictureFile(const std::string& path);
// Gives form the program's icon (both sizes); a missing file leaves the form without it.
void SetProgramIcon(TForm& form);
