// What ConfigDSN does for each request: add, configure or remove one data source, with the
// setup dialog when the installer passes a window, else from the attributes alone.
#pragma once

#include "installer.h"
#include "outcome.h"

namespace setup {

struct Request
{
    void *window;
    WORD type;
    const char *driver;
    const char *attributes;
};

// Carries the request out through installer; the caller posts the outcome's error.
Outcome handle_request(Installer &installer, const Request &request);

} // namespace setup
