// The number rule on any text: never past the terminator, and what it writes it reads back.
#include "settings/number_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const int number = settings::number_from_text(text.c_str());
    if (settings::number_from_text(settings::number_to_text(number).c_str()) != number)
        std::abort();
    return 0;
}
