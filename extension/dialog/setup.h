// The data source dialog: a fixed-size "Quillbay DSN Setup" dialog with a storage tab, a
// configuration tab and OK, Cancel and Help buttons.
#pragma once

#include "extension/imports/support_library.h"
#include "settings/settings_table.h"

#include <QDialog>

#include <array>
#include <initializer_list>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace odbc_installer {
class OdbcInstaller;
}

class Setup : public QDialog
{
    Q_OBJECT

public:
    Setup(QWidget *parent, const char *name);

    // Fills the setting fields from the host's attribute list, ODBC.INI or the defaults
    // (extension/settings/loading.h), read through the platform's installer or the one given.
    void load_settings(qbsupp_list *attribute_list);
    void load_settings(qbsupp_list *attribute_list, const odbc_installer::OdbcInstaller &installer);

private slots:
    void about();
    void select_schema();
    void select_data();
    void select_sort();
    void select_rs();
    void select_blob();
    // Hands the settings to the host and marks the call a success.
    void Ok();

private:
    // Where one tab puts its rows' caption, field and Browse button. A caption reaches its
    // field, so that it has all the room the row gives it.
    struct Columns
    {
        int caption_width;
        int field_x;
        int browse_x;
    };
    // How a tab shows one setting, found in the settings table by the name of its field; the
    // rest (kind, range, step) the table says.
    struct ShownSetting
    {
        const char *field_name;
        const char *caption;
        const char *tool_tip;
        // A number's, after it in its spin box.
        const char *unit;
        // A path's Browse button's slot.
        void (Setup::*pick)();
    };
    // One setting's field, as its kind has it.
    struct Field
    {
        QLineEdit *path = nullptr;
        QSpinBox *number = nullptr;
    };

    void build_storage_tab();
    void build_config_tab();
    // A tab of rows 30 pixels apart, in the order given.
    void add_tab(const QString &title, const Columns &columns,
                 std::initializer_list<ShownSetting> rows);
    QLineEdit *add_path_row(QGroupBox *box, const Columns &columns, const ShownSetting &shown,
                            const settings::Setting &setting, int y);
    QSpinBox *add_number_row(QGroupBox *box, const Columns &columns, const ShownSetting &shown,
                             const settings::Setting &setting, int y);
    void fit_to_font();
    void pick_directory(QLineEdit *target);

    QPushButton *ok_button = nullptr;
    QPushButton *cancel_button = nullptr;
    QPushButton *help_button = nullptr;
    QTabWidget *tab_widget = nullptr;
    // In the settings table's row order, each filled as its row is built.
    std::array<Field, settings::setting_count> fields_{};
    // What the pickers' slots fill; a name the table lacks does not compile.
    QLineEdit *&schema_path = std::get<settings::row_of_field("schema_path")>(fields_).path;
    QLineEdit *&data_path = std::get<settings::row_of_field("data_path")>(fields_).path;
    QLineEdit *&sort_path = std::get<settings::row_of_field("sort_path")>(fields_).path;
    QLineEdit *&rs_path = std::get<settings::row_of_field("rs_path")>(fields_).path;
    QLineEdit *&blob_path = std::get<settings::row_of_field("blob_path")>(fields_).path;
};
