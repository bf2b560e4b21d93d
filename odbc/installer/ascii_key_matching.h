// odbc.ini's keys and section names match without regard to ASCII case in every locale. The
// installers compare them with strcasecmp, which follows the calling thread's locale: under
// tr_TR or az_AZ, "I" is not the capital of "i", so SORT_MEM_SIZE would not be sort_mem_size.
#pragma once

#if !defined(_WIN32)
#include <locale.h>
#endif

namespace odbc_installer {

// For its lifetime the calling thread compares in the C locale; the host's locale, and that of
// every other thread, stay as they are. On Windows the registry matches names itself.
class AsciiKeyMatching
{
public:
    AsciiKeyMatching();
    ~AsciiKeyMatching();
    AsciiKeyMatching(const AsciiKeyMatching &) = delete;
    AsciiKeyMatching &operator=(const AsciiKeyMatching &) = delete;

private:
#if !defined(_WIN32)
    locale_t previous_ = nullptr;
#endif
};

} // namespace odbc_installer
