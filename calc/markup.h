// The line markup of the report: what TReport writes in front of a line and
// ParseReport (calc/blocks.h) reads back.
#pragma once

#include <string_view>

namespace kv {

inline constexpr std::string_view kHeading1Prefix = "#1 ";
inline constexpr std::string_view kHeading2Prefix = "#2 ";
inline constexpr std::string_view kFormulaPrefix = "= ";
inline constexpr std::string_view kTableRowPrefix = "|";
inline constexpr std::string_view kFigurePrefix = "@img:";
inline constexpr char kCellSeparator = ';';
inline constexpr char kFigureCaptionSeparator = '|';
inline constexpr std::string_view kTotalRowStart = "UKUPNO";

}  // namespace kv
