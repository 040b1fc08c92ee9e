#pragma once
// A private folder for the whole-or-nothing replacement tests of every backend: files put and read
// as bytes, a replacement written and committed, the names the folder holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/files/ReplacementFile.h"
#include "tests/support/ScopedTemp.h"

class ReplacementFileFixture : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Replace(const std::string& path, const std::string& text) {
    ReplacementFile file(path, 0666);
    std::fputs(text.c_str(), file.Get());
    file.Commit();
  }
  // The names in the folder and in its subfolders, relative to it.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Path())) {
      names.insert(entry.path().lexically_relative(folder_.Path()).generic_string());
    }
    return names;
  }

  test_support::ScopedTempFolder folder_{"velmora-replace"};
};
