#pragma once
// A fresh folder named after the running test (a data directory, files to read), removed
// when the test ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

struct TempDir {
  explicit TempDir(const std::string& prefix = "hv-test") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
};

}  // namespace testing_support
