/*
 * Defines the replacement-file error, whose message joins the path and the problem.
 */
#include "platform/files/ReplacementFile.h"

// what() reads "path: problem", for example "a.txt: is read-only; it was left alone", while Path
// and Problem keep the two parts apart.
EReplaceFileError::EReplaceFileError(const std::string& path, const std::string& problem)
    : std::runtime_error(path + ": " + problem), path_(path), problem_(problem) {}
