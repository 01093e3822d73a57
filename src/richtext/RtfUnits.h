#pragma once

namespace corvane {

// Twips (1/1440 inch) per layout pixel (1/96 inch): the document keeps
// margins, indents and picture sizes in layout pixels.
constexpr double kTwipsPerPixel = 15.0;

// The indent of one list level, in layout pixels: a quarter inch, where
// RichEdit and Word hang their bullets and numbers.
constexpr int kRtfListIndentPixels = 24;

} // namespace corvane
