// What ConfigDSN does for each request: add, configure or remove one data source, with the
// setup dialog when the installer passes a window, else from the attributes alone.
#pragma once

#include "installer.h"
#include "outcome.h"

namespace driver_setup {

// The texts are the setup's own: on Windows UTF-8 (wide_text_win.h), the caller's bytes elsewhere.
struct Request
{
    void *window;
    WORD type;
    const char *driver;
    const char *attributes;
    // Why the caller's text could not be taken as given, refused before anything else is looked
    // at; success otherwise.
    Outcome refusal = success;
};

// Carries the request out through installer; the caller posts the outcome's error.
Outcome handle_request(Installer &installer, const Request &request);

} // namespace driver_setup
