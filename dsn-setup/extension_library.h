// The setup extension, loaded at run time exactly as the driver's setup loads it.
#pragma once

#include "qbzetext.h"

#include <QString>

class ExtensionLibrary
{
public:
    // Loads path; error() tells why when that failed.
    explicit ExtensionLibrary(const QString &path);
    ~ExtensionLibrary();
    ExtensionLibrary(const ExtensionLibrary &) = delete;
    ExtensionLibrary &operator=(const ExtensionLibrary &) = delete;

    // The extension in the library folder of the installation (or build tree, laid out alike)
    // this program belongs to, else beside it; the first of them when neither exists.
    static QString default_path();

    bool loaded() const { return complete_info && config_name; }
    const QString &error() const { return error_; }

    qbzetext_complete_info_fn complete_info = nullptr;
    qbzetext_config_name_fn config_name = nullptr;

private:
    // Keeps the exports of the library loaded from path; error() names one that is missing.
    void take_exports(qbzetext_complete_info_fn complete, qbzetext_config_name_fn name,
                      const QString &path)
    {
        complete_info = complete;
        config_name = name;
        if (!loaded())
            error_ =
                QStringLiteral("%1 is not a setup extension: it lacks complete_info or config_name")
                    .arg(path);
    }

    void *handle_ = nullptr;
    QString error_;
};
