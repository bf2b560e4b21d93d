// The library's one export, called by the ODBC installers' SQLConfigDataSource and so by
// iODBC's administrator (on Windows, config_dsn_win.cpp's two). Nothing of C++ crosses it,
// exceptions included.
#include "config_dsn.h"

#include "installer.h"
#include "messages.h"

#include <atomic>

namespace driver_setup {

namespace {

// A host's event handling can call again while the dialog of an earlier call is open.
std::atomic<bool> running{false};

} // namespace

BOOL config_dsn(void *return_address, const Request &request)
{
    // The installer that called is the one whose files and config mode the request is about.
    const std::unique_ptr<driver_setup::Installer> installer =
        driver_setup::Installer::calling(return_address);
    if (!installer)
        return 0;
    driver_setup::Outcome outcome = driver_setup::success;
    if (running.exchange(true)) {
        outcome = driver_setup::failure(ODBC_ERROR_REQUEST_FAILED, messages::busy);
    } else {
        try {
            outcome = driver_setup::handle_request(*installer, request);
        } catch (...) {
            outcome = driver_setup::failure(ODBC_ERROR_OUT_OF_MEM, messages::out_of_memory);
        }
        running = false;
    }
    installer->restore_mode();
    // Last: every installer call clears the errors posted before it.
    if (!outcome.succeeded)
        installer->post_error(outcome.error_code, outcome.message);
    return outcome.succeeded ? 1 : 0;
}

} // namespace driver_setup

#if !defined(_WIN32)
extern "C" __attribute__((visibility("default"))) BOOL INSTAPI ConfigDSN(HWND window, WORD request,
                                                                         LPCSTR driver,
                                                                         LPCSTR attributes)
{
    try {
        return driver_setup::config_dsn(__builtin_return_address(0),
                                        {window, request, driver, attributes});
    } catch (...) {
        return 0;
    }
}
#endif
