#include "ascii_key_matching.h"

namespace platform {

AsciiKeyMatching::AsciiKeyMatching() = default;
AsciiKeyMatching::~AsciiKeyMatching() = default;

} // namespace platform
