#include "setup.h"

#include "border_field.h"
#include "discarded_qt_settings.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <memory>

void Setup::about()
{
    QMessageBox::about(this, tr("Quillbay Setup"),
                       tr("This program is part of Quillbay Tessara.") + QLatin1Char('\n') +
                           tr("Copyright (C) Quillbay. All rights reserved."));
}

void Setup::select_schema()
{
    pick_directory(schema_path);
}

void Setup::select_data()
{
    pick_directory(data_path);
}

void Setup::select_sort()
{
    pick_directory(sort_path);
}

void Setup::select_rs()
{
    pick_directory(rs_path);
}

void Setup::select_blob()
{
    pick_directory(blob_path);
}

// A fresh picker each time, opened at the process's current directory: Qt's file dialog would
// start where the last one in the process was left. Only an accepted pick changes the field: a
// cancelled one still reports a directory, which must not replace what the user had there. The
// picker names directories with '/' everywhere; the field takes the platform's own form.
void Setup::pick_directory(QLineEdit *target)
{
    auto picker = std::make_unique<QFileDialog>(this);
    picker->setObjectName(QStringLiteral("file"));
    picker->setModal(true);
    picker->setWindowTitle(tr("Quillbay DSN Setup"));
    picker->setFileMode(QFileDialog::Directory);
    // The platform's native picker would drop the caption and object name.
    picker->setOption(QFileDialog::DontUseNativeDialog);
    picker->setDirectory(QDir::currentPath());
    const bool accepted = picker->exec() == QDialog::Accepted;
    const QStringList chosen = picker->selectedFiles();
    {
        // Its destructor saves its history and last directory to the user's configuration.
        const DiscardedQtSettings discarded;
        picker.reset();
    }
    if (!accepted)
        return;
    if (!chosen.isEmpty())
        BorderField::set_text(target, QDir::toNativeSeparators(chosen.first()));
}
