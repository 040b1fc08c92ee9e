#pragma once
// The publisher's addresses, set when the program is built (VELMORA_HOME_PAGE, VELMORA_EMAIL);
// empty when the build names none.
#include <string>

// A web address ending in a slash.
std::string PublisherHomePage();
std::string PublisherEmail();
// The home page as the dialog shows it: without the scheme and the trailing slash, in capitals.
std::string HomePageCaption(const std::string& homePage);
