#pragma once

#include <string>

namespace settings {

// The number at the start of text: leading white space skipped, one optional sign, then decimal
// digits up to the first other character. No digits give 0; a number beyond int saturates.
int number_from_text(const char *text);

// Plain decimal, as "%d" writes it.
std::string number_to_text(int number);

} // namespace settings
