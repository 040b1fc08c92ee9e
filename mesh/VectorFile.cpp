/*
 * Keeps one process-wide list of reader formats, each holding a lower-cased extension, a
 * description and a factory that makes a reader for a model. Registration appends to that list. A
 * lookup takes the extension from a file name and scans the list newest first, so a later
 * registration of the same extension replaces an earlier one. The base reader's defaults are also
 * here: ReadModelFile hands the file's stream to ReadModel, and WriteModel throws.
 */
#include "mesh/VectorFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "mesh/MeshErrors.h"
#include "mesh/ModelFile.h"

namespace {

// A function-local static is built on first call, so it exists whenever a registration runs,
// whatever the order of static initialization.
std::vector<TVectorFileFormat>& Registry() {
  static std::vector<TVectorFileFormat> formats;
  return formats;
}

std::string LowerCase(std::string text) {
  // The cast avoids passing a negative char to tolower, which is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void TVectorFile::ReadModelFile(TModelFile& file) { ReadModel(file.Stream()); }

void TVectorFile::WriteModel(std::ostream&) { throw EMeshError("Saving is not supported", sourceName_); }

void RegisterMeshFormat(const std::string& extension, const std::string& description,
                        TVectorFileClass vectorFileClass) {
  Registry().push_back({LowerCase(extension), description, vectorFileClass, 0});
}

const std::vector<TVectorFileFormat>& MeshFormats() { return Registry(); }

// A dot inside a folder name ("/home/me/art.old/stripe", "D:\\art.old\\stripe") does not start an
// extension. A backslash separates folders only where the system says so: on Linux it is a
// character of a file name.
std::string MeshFileExtension(const std::string& fileName) {
  // Where backslash is the preferred separator, both separators count; elsewhere only '/' does.
  const bool backslashSeparates = std::filesystem::path::preferred_separator == '\\';
  const std::size_t dot = fileName.find_last_of('.');
  const std::size_t slash = fileName.find_last_of(backslashSeparates ? "/\\" : "/");
  // "art.old/stripe" gives "" because the slash comes after the dot; "box.3DS" gives "3DS" with
  // its case kept; "name." gives "".
  if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return {};
  return fileName.substr(dot + 1);
}

TVectorFileClass FindMeshFormat(const std::string& fileName) {
  const std::string extension = MeshFileExtension(fileName);
  const std::string wanted = LowerCase(extension);
  const auto& formats = Registry();
  // The scan runs newest first, so the latest registration of an extension wins.
  for (auto entry = formats.rbegin(); entry != formats.rend(); ++entry)
    if (entry->Extension == wanted) return entry->VectorFileClass;
  // The hint uses the extension upper-cased: "smd" gives GLFileSMD, and an empty extension gives
  // just GLFile.
  throw EInvalidVectorFile("Unknown file extension (" + extension +
                               "), maybe you forgot to add the support unit to your uses? (GLFile" +
                               UpperCase(extension) + "?)",
                           fileName);
}
