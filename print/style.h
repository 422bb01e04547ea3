// The look of the report, set once for every rendering of it (the Word
// document, the PDF and the printout) and for the window's headings: the
// page margins, the font sizes and the colours.
#pragma once

namespace kv::style {

struct TRgb {
    int Red, Green, Blue;
};

// A4 margins in points: 2,0 cm at the top, the bottom and the left, 1,8 cm
// on the right.
inline constexpr double kMarginTop = 56.693;
inline constexpr double kMarginBottom = 56.693;
inline constexpr double kMarginLeft = 56.693;
inline constexpr double kMarginRight = 51.024;

// Font sizes in points.
inline constexpr double kBodySize = 10.5;
inline constexpr double kHeading1Size = 14;
inline constexpr double kHeading2Size = 12;
inline constexpr double kTableSize = 9;
inline constexpr double kCaptionSize = 9;
inline constexpr double kHeaderSize = 8;
inline constexpr double kTitleSize = 26;
inline constexpr double kSubtitleSize = 14;
inline constexpr double kProjectSize = 18;
inline constexpr double kContentsTitleSize = 14;

// The chapter headings and the title, and the shading of a table's header row.
inline constexpr TRgb kNavy{18, 38, 74};
inline constexpr TRgb kHeaderShading{221, 235, 247};

}  // namespace kv::style
