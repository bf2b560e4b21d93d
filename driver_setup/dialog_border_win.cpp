/*
 * Carries text between the request's UTF-8 and the ANSI code page. The object is stateful for
 * attribute lists: outgoing records altered values in shown_, and incoming needs that record, so
 * both calls belong on the same object, outgoing first.
 */
#include "dialog_border.h"

#include "border_text/wide_text_win.h"

namespace driver_setup {

namespace {

std::string in_code_page(const std::string &text)
{
    return wide_text::ansi_from_utf8(text).value_or(wide_text::ansi_shown(text));
}

} // namespace

// shown_ only grows, so a second call adds to the first call's records.
Attributes DialogBorder::outgoing(const Attributes &list)
{
    Attributes out;
    for (const Attribute &attribute : list) {
        const std::optional<std::string> value = wide_text::ansi_from_utf8(attribute.value);
        const std::string shown = value ? *value : wide_text::ansi_shown(attribute.value);
        // The extension shows the first entry of a key.
        if (!value && find_attribute(list, attribute.key) == &attribute.value)
            shown_.push_back({attribute.key, shown, attribute.value});
        out.push_back({in_code_page(attribute.key), shown});
    }
    return out;
}

std::optional<Attributes> DialogBorder::incoming(const Attributes &pairs) const
{
    return shown_values::as_stored(pairs, shown_);
}

std::string DialogBorder::from_border(const std::string &text)
{
    return wide_text::utf8_from_ansi(text).value_or(std::string());
}

std::string DialogBorder::to_prompt(const std::string &name)
{
    return in_code_page(name);
}

std::string DialogBorder::from_prompt(const std::string &answer, const std::string &name)
{
    // No record is needed here, since converting the name again gives what was shown: for a name
    // shown as "a?b", the answer "a?b" returns the original.
    if (answer == to_prompt(name))
        return name;
    return wide_text::utf8_from_ansi(answer).value_or(std::string());
}

} // namespace driver_setup
