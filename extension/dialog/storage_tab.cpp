#include "setup.h"

#include <QFrame>
#include <QTabWidget>

void Setup::build_storage_tab()
{
    storage_page = new_page();
    const PathColumns columns{100, 130, 400};
    schema_path =
        add_path_row(columns,
                     {"schema_path", QT_TR_NOOP("Schema Path:"),
                      QT_TR_NOOP("Location to save table metadata"), 30, &Setup::select_schema},
                     schema_browse);
    data_path = add_path_row(columns,
                             {"data_path", QT_TR_NOOP("Data Path:"),
                              QT_TR_NOOP("Location to save table data"), 60, &Setup::select_data},
                             data_browse);
    //: The product's name
    const QString title = tr("Quillbay ZET");
    tab_widget->addTab(storage_page, title);
    // A screen reader names the page, not only its tab.
    storage_page->setAccessibleName(title);
}
