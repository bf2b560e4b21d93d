/*
 * Windows needs no locale change, so construction and destruction do nothing.
 */
#include "ascii_key_matching.h"

namespace odbc_installer {

AsciiKeyMatching::AsciiKeyMatching() = default;
AsciiKeyMatching::~AsciiKeyMatching() = default;

} // namespace odbc_installer
