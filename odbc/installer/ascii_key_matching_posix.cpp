#include "ascii_key_matching.h"

namespace odbc_installer {

namespace {

// Made once and kept for the process: threads may be inside a call at any time.
locale_t c_locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

AsciiKeyMatching::AsciiKeyMatching()
{
    if (const locale_t c = c_locale())
        previous_ = uselocale(c);
}

AsciiKeyMatching::~AsciiKeyMatching()
{
    if (previous_)
        uselocale(previous_);
}

} // namespace odbc_installer
