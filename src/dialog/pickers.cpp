#include "dialog/setup.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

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

// A fresh picker each time, opened where the toolkit opens it by default. Only an accepted
// pick changes the field: a cancelled one still reports a directory, which must not replace
// what the user had there.
void Setup::pick_directory(QLineEdit *target)
{
    QFileDialog picker(this);
    picker.setObjectName(QStringLiteral("file"));
    picker.setModal(true);
    picker.setWindowTitle(tr("Quillbay DSN Setup"));
    picker.setFileMode(QFileDialog::Directory);
    // The platform's native picker would drop the caption and object name.
    picker.setOption(QFileDialog::DontUseNativeDialog);
    if (picker.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = picker.selectedFiles();
    if (!chosen.isEmpty())
        target->setText(chosen.first());
}
