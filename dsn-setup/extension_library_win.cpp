#include "extension_library.h"

#include "os/dialog_library_win.h"
#include "os/module_folder_win.h"
#include "os/module_names_win.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace {

// Windows' own text for an error code, without its line break.
QString system_message(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).trimmed()
                             : QStringLiteral("error %1").arg(code);
    LocalFree(text);
    return message;
}

template <typename Function> Function resolve(void *module, const char *name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(module), name)));
}

} // namespace

// By full path, as a driver's setup loads it: the extension imports only Windows' own DLLs and
// finds its Qt half beside itself.
ExtensionLibrary::ExtensionLibrary(const QString &path)
{
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // Refused loads come back as errors here, never as the loader's message boxes.
    handle_ = os::load_library_quietly(reinterpret_cast<LPCWSTR>(native.utf16()), 0);
    if (!handle_) {
        error_ = system_message(GetLastError());
        return;
    }
    take_exports(resolve<qbzetext_complete_info_fn>(handle_, "complete_info"),
                 resolve<qbzetext_config_name_fn>(handle_, "config_name"), path);
}

ExtensionLibrary::~ExtensionLibrary()
{
    if (handle_)
        FreeLibrary(static_cast<HMODULE>(handle_));
}

// The installation is one folder: the extension lies beside the program.
QString ExtensionLibrary::default_path()
{
    return QDir::toNativeSeparators(QString::fromStdWString(os::this_module_folder()) +
                                    QLatin1Char('/') +
                                    QString::fromWCharArray(os::extension_module));
}
