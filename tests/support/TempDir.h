#pragma once
// A fresh folder for one test (a data directory, files to read), named after the running
// test and made unique, so the same test run at once from several builds on one machine
// never shares it; removed when the test ends.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

struct TempDir {
  explicit TempDir(const std::string& prefix = "hv-test") {
    std::string name = prefix;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path = pattern;
  }
  ~TempDir() {
    if (keepIfFailed && ::testing::Test::HasFailure()) {
      std::printf("kept for a look: %s\n", path.c_str());
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path; }

  std::filesystem::path path;
  bool keepIfFailed = false;  // leave what a failed test made (pictures, logs) in place
};

}  // namespace testing_support
