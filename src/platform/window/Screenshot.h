#pragma once
// Screenshots: the window's image written as PNG at given moments of the run.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// @brief RGBA pixels, row 0 at the top.
struct Image8 {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

/// @brief Reads the current framebuffer (GL rows run bottom-up; the result is top-down,
/// opaque).
[[nodiscard]] Image8 ReadFramebuffer(int width, int height);
/// @brief Writes a PNG; false with `error` naming the file.
bool WritePng(const std::filesystem::path& file, const Image8& image, std::string& error);

/// @brief Files to write, each when the run's clock reaches its moment, in the order given.
class ScreenshotPlan {
 public:
  struct Shot {
    std::filesystem::path file;
    double at = 0.0;
    bool taken = false;
  };
  ScreenshotPlan() = default;
  ScreenshotPlan(const std::vector<std::filesystem::path>& files, const std::vector<double>& at);

  /// @brief The shots whose moment has come by `seconds` and were not taken yet; marks them.
  [[nodiscard]] std::vector<Shot> Due(double seconds);
  [[nodiscard]] bool Done() const;
  [[nodiscard]] bool Empty() const { return shots_.empty(); }
  [[nodiscard]] const std::vector<Shot>& Shots() const { return shots_; }

 private:
  std::vector<Shot> shots_;
};

}  // namespace engine
