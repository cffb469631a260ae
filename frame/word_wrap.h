// Breaks a line of words into rows of at most `width` characters (code points), at spaces; a word
// longer than a row stands alone on its row. The game's texts are laid out with their line breaks
// made this way, for the box they are shown in.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace GameFrame {

std::string WrapWords(std::string_view line, size_t width);

}  // namespace GameFrame
