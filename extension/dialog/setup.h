// The data source dialog: a fixed-size "Quillbay DSN Setup" dialog with a storage tab, a
// configuration tab and OK, Cancel and Help buttons.
#pragma once

#include "extension/imports/support_library.h"
#include "settings/settings_table.h"

#include <QDialog>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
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

    // Fills the seven setting widgets from the host's attribute list, ODBC.INI or the defaults
    // (settings/loading.h), read through the platform's installer or the one given.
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
    // Where one tab puts its path rows' caption, field and Browse button. A caption reaches
    // its field, so that it has all the room the row gives it.
    struct PathColumns
    {
        int caption_width;
        int field_x;
        int browse_x;
    };
    struct PathRow
    {
        const char *object_name;
        const char *caption;
        const char *tool_tip;
        int y;
        void (Setup::*pick)();
    };

    void build_storage_tab();
    void build_config_tab();
    void fit_to_font();
    QFrame *new_page();
    QLineEdit *add_path_row(const PathColumns &columns, const PathRow &row, QPushButton *&browse);
    QSpinBox *add_spin_row(const char *object_name, const char *caption, const char *tool_tip,
                           int y, int minimum, int maximum, int step, const char *suffix);
    void pick_directory(QLineEdit *target);

    QPushButton *ok_button = nullptr;
    QPushButton *cancel_button = nullptr;
    QPushButton *help_button = nullptr;
    QGroupBox *group_box = nullptr;
    QLabel *caption_label = nullptr;
    QLineEdit *schema_path = nullptr;
    QLineEdit *data_path = nullptr;
    QLineEdit *sort_path = nullptr;
    QLineEdit *rs_path = nullptr;
    QLineEdit *blob_path = nullptr;
    // The same five fields in the settings table's row order, filled as each row is built.
    std::array<QLineEdit *, settings::path_count> path_fields_{};
    QSpinBox *sort_spin = nullptr;
    QSpinBox *rs_spin = nullptr;
    QPushButton *schema_browse = nullptr;
    QPushButton *data_browse = nullptr;
    QPushButton *sort_browse = nullptr;
    QPushButton *rs_browse = nullptr;
    QPushButton *blob_browse = nullptr;
    QFrame *storage_page = nullptr;
    QFrame *config_page = nullptr;
    QTabWidget *tab_widget = nullptr;
};
