#pragma once
// The number text of an integer answer: decimal, or hexadecimal after $, x or 0x.

#include <cstdint>
#include <string_view>

// False for a text that is no acceptable number; value is then left as it was.
bool ConvertNumberText(std::string_view text, std::int32_t& value);
