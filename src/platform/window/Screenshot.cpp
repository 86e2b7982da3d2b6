// Framebuffer read-back, PNG writing (stb_image_write) and the schedule of screenshots.
#include "platform/window/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>

#include "platform/window/GlApi.h"

namespace engine {

using namespace gl;

// Copies the bound framebuffer into memory, writes images as PNG files and tells which screenshots
// are due. Due hands a shot out once and marks it taken there and then, before anything is
// written. A size of zero or less gives an empty image, which WritePng reports as an error.
Image8 ReadFramebuffer(int width, int height) {
  Image8 img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  img.rgba.resize(raw.size());
  // GL's first row is the bottom one: with a height of 3, row 0 of the result comes from row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.data() + row * static_cast<std::size_t>(height - 1 - y), row,
                img.rgba.data() + row * static_cast<std::size_t>(y));
  // Alpha left over from blending would make the PNG partly transparent.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool WritePng(const std::filesystem::path& file, const Image8& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "screenshot " + file.string() + ": nothing to write (empty image)";
    return false;
  }
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "screenshot " + file.string() + ": cannot be written";
    return false;
  }
  return true;
}

ScreenshotPlan::ScreenshotPlan(const std::vector<std::filesystem::path>& files, const std::vector<double>& at) {
  // Stops at the end of the shorter list.
  for (std::size_t i = 0; i < files.size() && i < at.size(); ++i) shots_.push_back({files[i], at[i], false});
}

std::vector<ScreenshotPlan::Shot> ScreenshotPlan::Due(double seconds) {
  std::vector<Shot> due;
  // With shots at 1 and 2, a first call at 2.5 returns both.
  for (auto& s : shots_)
    if (!s.taken && seconds >= s.at) {
      s.taken = true;
      due.push_back(s);
    }
  return due;
}

bool ScreenshotPlan::Done() const {
  return std::all_of(shots_.begin(), shots_.end(), [](const Shot& s) { return s.taken; });
}

}  // namespace engine
