#pragma once
// Window sizes and positions are kept in twips, at a fixed 15 twips per pixel.
namespace morva {

constexpr int TwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

} // namespace morva
