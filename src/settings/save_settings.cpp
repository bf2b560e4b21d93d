#include "dialog/setup.h"

#include "dialog/border_field.h"
#include "entry/per_call_state.h"
#include "host/support_library.h"
#include "settings/pairs.h"

#include <QLineEdit>
#include <QSpinBox>

#include <new>

namespace {

settings::PathText path_text(const QLineEdit *field)
{
    const QByteArray bytes = BorderField::bytes(field);
    if (bytes.isNull())
        return std::nullopt;
    return bytes.toStdString();
}

// The spin box shows its number in its locale's digits (Arabic-Indic under ar_EG, Bengali under
// bn_BD), which the rule for numbers from outside does not read. Its own locale reads the number
// back as shown, and the pair carries it in plain decimal. A display without a number gives 0.
int displayed_number(const QSpinBox *spin)
{
    bool read = false;
    const int number = spin->locale().toInt(spin->cleanText(), &read);
    return read ? number : 0;
}

} // namespace

void Setup::Ok()
{
    std::vector<settings::Pair> pairs;
    try {
        std::array<settings::PathText, settings::path_count> paths;
        const auto fields = path_fields();
        for (std::size_t row = 0; row < fields.size(); ++row)
            paths[row] = path_text(fields[row]);
        pairs =
            settings::pairs_to_save(paths, displayed_number(sort_spin), displayed_number(rs_spin));
    } catch (const std::bad_alloc &) {
        // Nothing has been appended yet; the call ends as a cancel would.
        return;
    }
    auto &state = per_call_state();
    for (const auto &pair : pairs)
        append_pair(state.attribute_list, pair.key.c_str(), pair.value.c_str(), state.pair_context);
    state.result_code = result_appended;
}
