// Text that crosses to the extension's dialog and to the name prompt, which speak the border's
// encoding (border_text/border_text.h). On Windows that is the ANSI code page, while a request's
// own text is UTF-8 (border_text/wide_text_win.h), which holds what a Unicode caller or the
// registry gives whole. A value that the code page lacks a character of goes out as it shows there,
// '?' for each such character; should it come back exactly as it went out, the user left it alone,
// and it comes back as it was. Elsewhere both sides hold the same bytes, and nothing is converted.
#pragma once

#include "attributes.h"

#include <optional>
#include <string>

#if defined(_WIN32)
#include "odbc/registry/shown_values_win.h"

#include <vector>
#endif

namespace driver_setup {

#if defined(_WIN32)

class DialogBorder
{
public:
    // The attribute list as the extension takes it; what goes out altered is remembered.
    Attributes outgoing(const Attributes &list);
    // The pairs that OK handed back, in the request's text: a value that came back as it went
    // out altered is the original again, and so is the SQI target entry that the dialog built
    // from such paths. None when a pair is no text in the code page.
    std::optional<Attributes> incoming(const Attributes &pairs) const;

    // The name prompt's field, and what it answers for the name it was given.
    static std::string to_prompt(const std::string &name);
    static std::string from_prompt(const std::string &answer, const std::string &name);

    // A text of the dialog's own making (a new data source's folders) in the request's text;
    // empty where it is no text in the code page.
    static std::string from_border(const std::string &text);

private:
    std::vector<shown_values::ShownValue> shown_;
};

#else

class DialogBorder
{
public:
    Attributes outgoing(const Attributes &list) { return list; }
    std::optional<Attributes> incoming(const Attributes &pairs) const { return pairs; }
    static std::string to_prompt(const std::string &name) { return name; }
    static std::string from_prompt(const std::string &answer, const std::string &)
    {
        return answer;
    }
    static std::string from_border(const std::string &text) { return text; }
};

#endif

} // namespace driver_setup
