/*
 * Returns the publisher addresses set at build time and turns the home page into the banner's
 * caption, in capitals.
 */
#include "settings/Publisher.h"

#include <cctype>

std::string PublisherHomePage() { return VELMORA_HOME_PAGE; }
std::string PublisherEmail() { return VELMORA_EMAIL; }

std::string HomePageCaption(const std::string& homePage) {
  std::string caption = homePage;
  // Everything up to and including "://" goes; an address without it keeps its start.
  if (const auto scheme = caption.find("://"); scheme != std::string::npos) caption.erase(0, scheme + 3);
  while (!caption.empty() && caption.back() == '/') caption.pop_back();
  for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return caption;
}
