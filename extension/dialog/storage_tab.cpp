/*
 * Builds the tab of two path rows; captions start at 30 and are 100 wide, so they end at 130,
 * where the fields begin.
 */
#include "setup.h"

void Setup::build_storage_tab()
{
    //: The product's name
    add_tab(tr("Quillbay ZET"), {100, 130, 400},
            {
                {"schema_path", QT_TR_NOOP("Schema Path:"),
                 QT_TR_NOOP("Location to save table metadata"), nullptr, &Setup::select_schema},
                {"data_path", QT_TR_NOOP("Data Path:"), QT_TR_NOOP("Location to save table data"),
                 nullptr, &Setup::select_data},
            });
}
