#pragma once
// Twips arithmetic of the preview's picture viewport.

namespace kelvaron::preview {

// Twips per pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

}  // namespace kelvaron::preview
