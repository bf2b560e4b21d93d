// The library's one export, called by the ODBC installers' SQLConfigDataSource and so by
// iODBC's administrator. Nothing of C++ crosses it, exceptions included.
#include "installer.h"
#include "requests.h"

#include <atomic>

namespace {

constexpr char internal_error[] = "Quillbay ZET setup: out of memory";
constexpr char busy[] =
    "Quillbay ZET setup: another data source setup of this driver is still open";

// A host's event handling can call again while the dialog of an earlier call is open.
std::atomic<bool> running{false};

BOOL config_dsn(void *return_address, const setup::Request &request)
{
    // The installer that called is the one whose files and config mode the request is about.
    const std::unique_ptr<setup::Installer> installer = setup::Installer::calling(return_address);
    if (!installer)
        return 0;
    setup::Outcome outcome = setup::success;
    if (running.exchange(true)) {
        outcome = setup::failure(ODBC_ERROR_REQUEST_FAILED, busy);
    } else {
        try {
            outcome = setup::handle_request(*installer, request);
        } catch (...) {
            outcome = setup::failure(ODBC_ERROR_OUT_OF_MEM, internal_error);
        }
        running = false;
    }
    installer->restore_mode();
    // Last: every installer call clears the errors posted before it.
    if (!outcome.succeeded)
        installer->post_error(outcome.error_code, outcome.message);
    return outcome.succeeded ? 1 : 0;
}

} // namespace

// On Windows the module-definition file exports it, undecorated.
#if defined(_WIN32)
#define SETUP_EXPORT
#else
#define SETUP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" SETUP_EXPORT BOOL INSTAPI ConfigDSN(HWND window, WORD request, LPCSTR driver,
                                               LPCSTR attributes)
{
    try {
        return config_dsn(__builtin_return_address(0), {window, request, driver, attributes});
    } catch (...) {
        return 0;
    }
}
