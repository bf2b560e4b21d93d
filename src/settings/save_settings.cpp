#include "dialog/setup.h"

#include "entry/per_call_state.h"
#include "host/support_library.h"
#include "platform/border_text.h"
#include "settings/number_text.h"
#include "settings/pairs.h"

#include <QLineEdit>
#include <QSpinBox>

#include <new>

namespace {

settings::PathText path_text(const QLineEdit *field)
{
    const QString text = field->text();
    if (text.isNull())
        return std::nullopt;
    return platform::to_border_text(text).toStdString();
}

int displayed_number(const QSpinBox *spin)
{
    return settings::number_from_text(platform::to_border_text(spin->text()).constData());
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
