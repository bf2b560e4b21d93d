// How Qt reads QT_QPA_PLATFORM, and what kind of platform each name is: one reading for the
// extension, dsn-setup and the setup library alike.
#pragma once

#include <string>
#include <vector>

namespace toolkit {

// The platform names of a QT_QPA_PLATFORM value, in the order Qt tries them, as Qt reads
// it: ';' separates platforms, ':' a name from its options, empty parts are skipped, the name
// is lowercased, and spaces stay part of it (" xcb" names no platform).
std::vector<std::string> requested_platforms(const std::string &value);

enum class PlatformKind {
    // X and Wayland: their server can be asked beforehand whether Qt would live on it.
    window_system,
    // offscreen and minimal: start anywhere, and nobody sees their windows.
    headless,
    // Every other (eglfs, linuxfb, minimalegl, vnc, vkkhrdisplay, ...): cannot be asked
    // beforehand; where there is no device Qt aborts, and vnc listens on the network.
    unchecked,
};

PlatformKind platform_kind(const std::string &name);

// Whether a person can see the windows of a running application on the platform of that
// (lowercase) name: not on offscreen, minimal or minimalegl.
bool platform_is_seen(const std::string &name);

} // namespace toolkit
