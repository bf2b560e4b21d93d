/*
 * Splits a platform list into plain names and classifies such names. The classifying functions
 * compare case-sensitively, so they rely on the lowercase that the splitting produces.
 */
#include "qt_platform_names.h"

namespace toolkit {

namespace {

std::string ascii_lowercase(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::vector<std::string> split_skipping_empty(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type begin = 0;
    // After the last part begin becomes size + 1, which ends the loop.
    while (begin <= text.size()) {
        std::string::size_type end = text.find(separator, begin);
        if (end == std::string::npos)
            end = text.size();
        if (end > begin)
            parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

} // namespace

// Keeps the order and any duplicates, and drops what follows the first colon: "XCB:a=1;;wayland"
// gives "xcb", "wayland". An entry of colons alone adds nothing.
std::vector<std::string> requested_platforms(const std::string &value)
{
    std::vector<std::string> names;
    for (const std::string &entry : split_skipping_empty(value, ';')) {
        const std::vector<std::string> parts = split_skipping_empty(entry, ':');
        if (!parts.empty())
            names.push_back(ascii_lowercase(parts.front()));
    }
    return names;
}

PlatformKind platform_kind(const std::string &name)
{
    // wayland, wayland-egl, wayland-generic, ...: one client library, one compositor.
    if (name == "xcb" || name.compare(0, 7, "wayland") == 0)
        return PlatformKind::window_system;
    if (name == "offscreen" || name == "minimal")
        return PlatformKind::headless;
    return PlatformKind::unchecked;
}

// Not the reverse of headless: minimalegl is unchecked in platform_kind(), yet unseen here. An
// unknown name counts as seen.
bool platform_is_seen(const std::string &name)
{
    return name != "offscreen" && name != "minimal" && name != "minimalegl";
}

} // namespace toolkit
