// The visible screen as an 8-bit indexed PNG file with the current palette.
#pragma once

#include <string>

namespace zu::headless {

// Writes the file whole or not at all; on failure `error` says why.
[[nodiscard]] bool WriteScreenPng(const std::string& path, std::string& error);

}  // namespace zu::headless
