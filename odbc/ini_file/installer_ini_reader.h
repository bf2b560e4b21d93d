// unixODBC's reader of ini files, the one its SQLGetPrivateProfileString reads every entry
// through, over one parse of a file: each SQLGetPrivateProfileString call parses the whole file
// again. libodbcinst exports it but declares it only in its ini.h, which is not installed; its
// functions are handed in, linked or looked up in the library that a caller loaded.
#pragma once

#include "ini_section.h"

#include <QByteArray>

#include <optional>

namespace odbc_ini {

class InstallerIniReader
{
public:
    struct Functions
    {
        int (*open)(void **ini, char *file, char *comments, char left_bracket, char right_bracket,
                    char equal, int create) = nullptr;
        int (*close)(void *ini) = nullptr;
        int (*object_seek)(void *ini, char *section) = nullptr;
        int (*property_first)(void *ini) = nullptr;
        int (*property_next)(void *ini) = nullptr;
        int (*property_eol)(void *ini) = nullptr;
        int (*property)(void *ini, char *name) = nullptr;
        int (*value)(void *ini, char *value) = nullptr;

        bool complete() const;
    };

    // The reader's functions in the library that handle names (dlopen's), where it has all.
    static std::optional<Functions> functions_in(void *handle);

    // Parses file once; a file that cannot be parsed is not opened.
    InstallerIniReader(const Functions &functions, const QByteArray &file);
    ~InstallerIniReader();
    InstallerIniReader(const InstallerIniReader &) = delete;
    InstallerIniReader &operator=(const InstallerIniReader &) = delete;

    bool opened() const { return ini_ != nullptr; }

    // What SQLGetPrivateProfileString gives for each entry of the first section called section
    // (names compared without regard to ASCII case), in one pass over it; nothing when the file
    // has no such section, even where a later one of the same name has entries. Call it in the
    // C locale (odbc_installer::AsciiKeyMatching).
    std::optional<EntryValues> section(const QByteArray &section) const;

private:
    Functions functions_;
    void *ini_ = nullptr;
};

} // namespace odbc_ini
