#pragma once
// Where the program's first window goes: a position and size in logical
// pixels, scaled by the monitor's DPI over 96 and truncated towards zero.
namespace tovra::platform {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The first window: origin (10, 10), 1280 by 720 logical pixels.
inline constexpr PixelRect kFirstWindow{10, 10, 1280, 720};

constexpr PixelRect scaleForDpi(PixelRect logical, double dpi) {
  const double scale = dpi / 96.0;
  return {static_cast<int>(logical.x * scale), static_cast<int>(logical.y * scale),
          static_cast<int>(logical.width * scale), static_cast<int>(logical.height * scale)};
}

}  // namespace tovra::platform
