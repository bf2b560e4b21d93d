// Loading and saving as far as the dialog takes part: the values into the setting fields, and
// out of them again on OK.
#include "setup.h"

#include "border_field.h"
#include "extension/exports/per_call_state.h"
#include "extension/imports/support_library.h"
#include "extension/settings/loading.h"
#include "odbc/installer/odbc_installer.h"
#include "settings/number_text.h"
#include "settings/pairs.h"

#include <QLineEdit>
#include <QSpinBox>

#include <new>

namespace {

// The number the spin box shows, read back from its text rather than taken from value(): what
// is written is what the user saw on pressing OK, and the unit after the number is no part of
// it. The box shows the number in its locale's digits (Arabic-Indic under ar_EG, Bengali under
// bn_BD), which the rule for numbers from outside does not read; its own locale reads them back
// as shown, and the pair carries the number in plain decimal. A display without a number
// gives 0.
int displayed_number(const QSpinBox *spin)
{
    bool read = false;
    const int number = spin->locale().toInt(spin->cleanText(), &read);
    return read ? number : 0;
}

} // namespace

void Setup::load_settings(qbsupp_list *attribute_list)
{
    load_settings(attribute_list, odbc_installer::OdbcInstaller::system());
}

void Setup::load_settings(qbsupp_list *attribute_list,
                          const odbc_installer::OdbcInstaller &installer)
{
    const settings::Values values = settings::load(attribute_list, installer);
    // Setting a value a spin box holds already still formats and compares its text; a new data
    // source's numbers are the boxes' minimums, which they hold.
    for (std::size_t row = 0; row < fields_.size(); ++row) {
        const Field &field = fields_[row];
        if (field.path)
            BorderField::load(field.path, values[row].path.c_str());
        else if (field.number->value() != values[row].number)
            field.number->setValue(values[row].number);
    }
}

void Setup::Ok()
{
    text_rules::Attributes pairs;
    try {
        settings::Texts texts;
        for (std::size_t row = 0; row < fields_.size(); ++row) {
            const Field &field = fields_[row];
            texts[row] = field.path ? BorderField::bytes(field.path).toStdString()
                                    : settings::number_to_text(displayed_number(field.number));
        }
        pairs = settings::pairs_to_save(texts);
    } catch (const std::bad_alloc &) {
        // Nothing has been appended yet; the call ends as a cancel would.
        return;
    }
    auto &state = per_call_state();
    for (const auto &pair : pairs)
        append_pair(state.attribute_list, pair.key.c_str(), pair.value.c_str(), state.pair_context);
    state.result_code = QBZETEXT_APPENDED;
}
