// The DLL's two exports (the module-definition file names them, undecorated): ConfigDSN for the
// ANSI SQLConfigDataSource, ConfigDSNW for SQLConfigDataSourceW, which the ODBC administrator and
// every Unicode program call, and which Wine finds nothing else for. Both carry the caller's
// text over into the setup's own, UTF-8, unaltered or not at all.
#include "config_dsn.h"

#include "messages.h"

#include "border_text/wide_text_win.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

namespace messages = driver_setup::messages;

// The entries of an attribute list, each with its NUL, without the empty entry that ends it.
template <typename Char> std::basic_string_view<Char> entries_of(const Char *list)
{
    const Char *end = list;
    while (*end) {
        while (*end)
            ++end;
        ++end;
    }
    return {list, std::size_t(end - list)};
}

// A request whose texts are converted by convert; a text that does not convert refuses it. No
// exception leaves the DLL: the installer that called would go down with it.
template <typename Char, typename Convert>
BOOL converted_call(void *return_address, HWND window, WORD type, const Char *driver,
                    const Char *attributes, Convert convert, const char *bad_driver,
                    const char *bad_attributes) noexcept
try {
    std::optional<std::string> driver_text;
    std::optional<std::string> list;
    driver_setup::Outcome refusal = driver_setup::success;
    if (driver && !(driver_text = convert(std::basic_string_view<Char>(driver))))
        refusal = driver_setup::failure(ODBC_ERROR_INVALID_NAME, bad_driver);
    if (attributes) {
        list = convert(entries_of(attributes));
        if (list)
            *list += '\0';
        else
            refusal = driver_setup::failure(ODBC_ERROR_INVALID_KEYWORD_VALUE, bad_attributes);
    }
    return driver_setup::config_dsn(return_address,
                                    {window, type, driver_text ? driver_text->c_str() : nullptr,
                                     list ? list->c_str() : nullptr, refusal});
} catch (...) {
    return FALSE;
}

} // namespace

extern "C" BOOL INSTAPI ConfigDSN(HWND window, WORD request, LPCSTR driver, LPCSTR attributes)
{
    return converted_call(
        __builtin_return_address(0), window, request, driver, attributes,
        [](std::string_view text) { return wide_text::utf8_from_ansi(text); },
        messages::ansi_driver, messages::ansi_attributes);
}

extern "C" BOOL INSTAPI ConfigDSNW(HWND window, WORD request, LPCWSTR driver, LPCWSTR attributes)
{
    return converted_call(
        __builtin_return_address(0), window, request, driver, attributes,
        [](std::wstring_view text) { return wide_text::to_utf8(text); }, messages::wide_driver,
        messages::wide_attributes);
}
