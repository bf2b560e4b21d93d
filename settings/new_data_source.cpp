#include "new_data_source.h"

#include "number_text.h"
#include "os/current_directory.h"
#include "os/default_working_path.h"

#include <algorithm>

namespace settings {

namespace {

// A default that the field could not show whole would name a directory that is not the one
// meant, and perhaps none: it is left empty instead of cut.
std::string whole_or_empty(std::string path)
{
    return path.size() <= std::size_t(path_max_bytes) ? path : std::string();
}

} // namespace

Texts new_data_source_texts()
{
    const std::string directory = whole_or_empty(os::current_directory());
    const std::string working_path = whole_or_empty(os::default_working_path());
    Texts texts;
    for (std::size_t row = 0; row < setting_count; ++row) {
        const Setting &setting = all_settings[row];
        if (setting.kind == Kind::number)
            texts[row] = number_to_text(setting.new_number);
        else
            texts[row] = setting.new_path == Start::current_directory ? directory : working_path;
    }
    return texts;
}

int shown_number(const std::string &text, const NumberRange &range)
{
    return std::clamp(number_from_text(text.c_str()), range.minimum, range.maximum);
}

Texts shown_texts(Texts texts)
{
    for (std::size_t row = 0; row < setting_count; ++row) {
        if (all_settings[row].kind == Kind::number)
            texts[row] = number_to_text(shown_number(texts[row], all_settings[row].range));
    }
    return texts;
}

} // namespace settings
