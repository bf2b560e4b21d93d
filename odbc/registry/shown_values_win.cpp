/*
 * Turns the pairs that came back from the dialog into UTF-8. Each is looked up by key among the
 * shown values: one that still reads as shown takes its original text, and the rest are converted
 * from the ANSI code page. The target entry is rebuilt last, since it needs both paths in their
 * stored form.
 */
#include "shown_values_win.h"

#include "border_text/wide_text_win.h"

#include "settings/pairs.h"
#include "settings/profile_entries.h"
#include "settings/settings_table.h"

namespace shown_values {

namespace {

const ShownValue *shown_under(const std::vector<ShownValue> &shown, const std::string &key)
{
    for (const ShownValue &value : shown) {
        if (text_rules::same_ignoring_case(value.key, key))
            return &value;
    }
    return nullptr;
}

} // namespace

std::optional<Attributes> as_stored(const Attributes &pairs, const std::vector<ShownValue> &shown)
{
    Attributes stored;
    for (const text_rules::Attribute &pair : pairs) {
        const ShownValue *sent = shown_under(shown, settings::profile_entry(pair.key.c_str()));
        // Key and text must both match, so an edited value, or one that was not listed as shown,
        // is converted below.
        if (sent && pair.value == sent->shown) {
            stored.push_back({pair.key, sent->original});
            continue;
        }
        const std::optional<std::string> value = wide_text::utf8_from_ansi(pair.value);
        // One value that cannot be converted drops the whole result, so no partial set is
        // returned.
        if (!value)
            return std::nullopt;
        stored.push_back({pair.key, *value});
    }
    // The dialog builds the target entry of the two paths it hands back; built again of what
    // they are now, it names an untouched path whole.
    const char *schema_key = settings::all_settings[settings::schema_path_row].key_written;
    const char *data_key = settings::all_settings[settings::data_path_row].key_written;
    const std::string target_key = settings::sqi_target_key();
    const std::string *shown_schema = text_rules::find_attribute(pairs, schema_key);
    const std::string *shown_data = text_rules::find_attribute(pairs, data_key);
    const std::string *shown_target = text_rules::find_attribute(pairs, target_key);
    if (shown_schema && shown_data && shown_target &&
        *shown_target == settings::target_string(*shown_schema, *shown_data)) {
        // Neither lookup can come back null: both keys were found in pairs, and the loop stored
        // each pair under its own key.
        const std::string target =
            settings::target_string(*text_rules::find_attribute(stored, schema_key),
                                    *text_rules::find_attribute(stored, data_key));
        for (text_rules::Attribute &pair : stored) {
            if (text_rules::same_ignoring_case(pair.key, target_key))
                pair.value = target;
        }
    }
    return stored;
}

} // namespace shown_values
