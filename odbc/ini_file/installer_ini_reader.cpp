/*
 * Reads sections of an ini file through unixODBC's own parser, called by function pointers that
 * are looked up in a loaded library or handed in. The constructor parses the file once and keeps
 * the handle, section() walks one section's entries into an EntryValues, and the destructor closes
 * the handle. A null handle stands for a file that did not open, and both section() and the
 * destructor check for it before they call the parser.
 */
#include "installer_ini_reader.h"

#include <dlfcn.h>

#include <array>

namespace odbc_ini {

namespace {

// ini.h's INI_SUCCESS and TRUE; its names and values fit INI_MAX_LINE + 1 bytes.
constexpr int ini_success = 1;
constexpr int ini_true = 1;
using IniText = std::array<char, 4096>;

template <typename Function> void look_up(void *handle, const char *name, Function &function)
{
    // dlsym gives null for a name the library lacks; complete() catches that once all are looked
    // up.
    function = reinterpret_cast<Function>(dlsym(handle, name));
}

} // namespace

bool InstallerIniReader::Functions::complete() const
{
    return open && close && object_seek && property_first && property_next && property_eol &&
           property && value;
}

std::optional<InstallerIniReader::Functions> InstallerIniReader::functions_in(void *handle)
{
    if (!handle)
        return std::nullopt;
    Functions functions;
    look_up(handle, "iniOpen", functions.open);
    look_up(handle, "iniClose", functions.close);
    look_up(handle, "iniObjectSeek", functions.object_seek);
    look_up(handle, "iniPropertyFirst", functions.property_first);
    look_up(handle, "iniPropertyNext", functions.property_next);
    look_up(handle, "iniPropertyEOL", functions.property_eol);
    look_up(handle, "iniProperty", functions.property);
    look_up(handle, "iniValue", functions.value);
    if (!functions.complete())
        return std::nullopt;
    return functions;
}

InstallerIniReader::InstallerIniReader(const Functions &functions, const QByteArray &file)
    : functions_(functions)
{
    QByteArray path = file;
    char comments[] = "#;";
    // An incomplete set is turned down before open could be called through a null pointer. On
    // failure the handle goes back to null, whatever open left in it, so the destructor does not
    // close it.
    if (file.isEmpty() || !functions_.complete() ||
        functions_.open(&ini_, path.data(), comments, '[', ']', '=', ini_true) != ini_success)
        ini_ = nullptr;
}

InstallerIniReader::~InstallerIniReader()
{
    if (ini_)
        functions_.close(ini_);
}

std::optional<EntryValues> InstallerIniReader::section(const QByteArray &section) const
{
    if (!ini_)
        return std::nullopt;
    QByteArray wanted = section;
    if (functions_.object_seek(ini_, wanted.data()) != ini_success)
        return std::nullopt;
    EntryValues values;
    // The end is tested before each read, so a section without entries gives empty values, not
    // nothing.
    for (functions_.property_first(ini_); functions_.property_eol(ini_) != ini_true;
         functions_.property_next(ini_)) {
        IniText name{};
        IniText value{};
        functions_.property(ini_, name.data());
        functions_.value(ini_, value.data());
        values.add(name.data(), value.data());
    }
    return values;
}

} // namespace odbc_ini
