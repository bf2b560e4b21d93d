#include "requests.h"

#include "attributes.h"
#include "caller_window.h"
#include "dialog_border.h"
#include "dialog_possible.h"
#include "extension_call.h"
#include "messages.h"
#include "name_prompt.h"
#include "request_files.h"
#include "stdio_guard.h"

#include "odbc/ini_file/entry_rules.h"
#include "odbc/ini_file/storable_text.h"
#include "settings/new_data_source.h"
#include "settings/pairs.h"
#include "settings/profile_entries.h"
#include "settings/settings_table.h"

#include <algorithm>
#include <optional>

namespace driver_setup {

namespace {

enum class Action { add, configure, remove };

std::optional<Action> action_of(WORD type, bool &system)
{
    system = type >= ODBC_ADD_SYS_DSN && type <= ODBC_REMOVE_SYS_DSN;
    switch (system ? type - (ODBC_ADD_SYS_DSN - ODBC_ADD_DSN) : type) {
    case ODBC_ADD_DSN:
        return Action::add;
    case ODBC_CONFIG_DSN:
        return Action::configure;
    case ODBC_REMOVE_DSN:
        return Action::remove;
    default:
        return std::nullopt;
    }
}

odbc_ini::NameCheck name_check(const Installer &installer)
{
    return [&installer](const char *name) { return installer.valid_name(name); };
}

// The prompt's verdict on a name: the rules the installer is measured by, then its files.
NameVerdict judge_name(const Installer &installer, const std::string &name)
{
    if (name.empty())
        return {NameVerdict::empty};
    const odbc_ini::NameCheck accepts = name_check(installer);
    switch (odbc_ini::data_source_name_fault(QByteArray::fromStdString(name), accepts)) {
    case odbc_ini::NameFault::installer_refuses: {
        const int longest = odbc_ini::longest_accepted_name(accepts);
        const int bytes = int(name.size());
        return {bytes > longest ? NameVerdict::too_long : NameVerdict::refused_character, bytes,
                longest};
    }
    case odbc_ini::NameFault::reserved:
        return {NameVerdict::reserved};
    case odbc_ini::NameFault::blank_at_end:
        return {NameVerdict::blank_at_end};
    case odbc_ini::NameFault::line_break:
        return {NameVerdict::line_break};
    case odbc_ini::NameFault::none:
        break;
    }
    return {installer.exists(name) ? NameVerdict::taken : NameVerdict::acceptable};
}

// unixODBC's reader cuts long lines; iODBC's reads any length.
qsizetype longest_line(const Installer &installer)
{
    return installer.profile_rules() == odbc_installer::ProfileRules::unixodbc
               ? odbc_ini::unixodbc_longest_line
               : odbc_ini::any_length;
}

Outcome refused_entries(const Installer &installer, const Attributes &entries)
{
    const std::string why = odbc_ini::unstorable_entry(entries, longest_line(installer));
    if (why.empty())
        return success;
    return failure(ODBC_ERROR_INVALID_KEYWORD_VALUE,
                   lasting_message(messages::prefix + why + "; nothing is written",
                                   messages::unstorable_entry_text));
}

// The caller's attributes that are stored as given: the name is the section's, and Driver=
// is written by the installer in its own form when the data source is added.
Attributes entries_to_store(const Attributes &given)
{
    Attributes entries;
    for (const Attribute &attribute : given) {
        if (!text_rules::same_ignoring_case(attribute.key, settings::data_source_key) &&
            !text_rules::same_ignoring_case(attribute.key, "Driver"))
            entries.push_back(attribute);
    }
    return entries;
}

// The given entries and then the dialog's pairs, each under its odbc.ini entry; a pair takes
// the place of a given entry of the same name.
Attributes profile_writes(const Attributes &given, const Attributes &pairs)
{
    Attributes writes;
    for (const Attribute &pair : pairs)
        writes.push_back({settings::profile_entry(pair.key.c_str()), pair.value});
    Attributes result;
    for (const Attribute &entry : given) {
        const std::string key = settings::profile_entry(entry.key.c_str());
        const bool replaced = std::any_of(writes.begin(), writes.end(), [&](const Attribute &w) {
            return text_rules::same_ignoring_case(w.key, key);
        });
        if (!replaced)
            result.push_back({key, entry.value});
    }
    result.insert(result.end(), writes.begin(), writes.end());
    return result;
}

Outcome store(const Installer &installer, const std::string &name, const char *driver,
              const Attributes &writes)
{
    // The driver only on Add: the section is written afresh then, and keeps its other entries
    // otherwise.
    return installer.store(name, driver, writes);
}

// The settings as the dialog opens with them for this request: each one the caller gives,
// else on Configure the stored one as this installer reads it in the request's mode (the
// extension's own reading would go to the system's default installer), else a new data source's.
settings::Texts opening_texts(const Installer &installer, Action action, const std::string &name,
                              const Installer::Stored &stored, const Attributes &given)
{
    settings::Texts texts{};
    if (action == Action::add) {
        // The dialog's own values, at its border.
        texts = settings::new_data_source_texts();
        for (std::string &text : texts)
            text = DialogBorder::from_border(text);
    }
    for (std::size_t row = 0; row < settings::setting_count; ++row) {
        const settings::Setting &setting = settings::all_settings[row];
        if (const std::string *value = find_attribute(given, setting.key_read))
            texts[row] = *value;
        else if (action != Action::add)
            texts[row] = installer.read(stored, name, setting.key_read, setting.existing_default);
    }
    return texts;
}

// What the extension is handed: the name, which makes it show the list's settings rather than a
// new data source's defaults, the caller's entries, and each setting the caller lacks as the
// dialog opens with it.
Attributes dialog_list(const std::string &name, const Attributes &given,
                       const settings::Texts &texts)
{
    Attributes list{{settings::data_source_key, name}};
    list.insert(list.end(), given.begin(), given.end());
    for (std::size_t row = 0; row < settings::setting_count; ++row) {
        const char *key = settings::all_settings[row].key_read;
        if (!find_attribute(given, key))
            list.push_back({key, texts[row]});
    }
    return list;
}

// The pairs OK on the untouched dialog hands back: the paths as they came, the numbers as the
// spin boxes show them.
Attributes untouched_pairs(const settings::Texts &texts)
{
    return settings::pairs_to_save(settings::shown_texts(texts));
}

Outcome with_dialog(const Installer &installer, Action action, std::string name, const char *driver,
                    const Installer::Stored &stored, const Attributes &given, void *window)
{
    // What can fail without the user is told before the user fills anything in, and before the
    // toolkit starts: a refused request leaves no trace of it.
    if (!extension_available())
        return failure(ODBC_ERROR_REQUEST_FAILED, messages::no_extension);
    const std::string unreplaceable = replace_error(installer);
    if (!unreplaceable.empty())
        return failure(ODBC_ERROR_REQUEST_FAILED,
                       lasting_message(messages::prefix + unreplaceable, messages::cannot_replace));
    // Before the toolkit opens any connection.
    keep_stdio_off_x_connections();
    if (const char *why = why_no_dialog())
        return failure(ODBC_ERROR_REQUEST_FAILED, why);
    const CallerWindow caller(window);

    if (action == Action::add && judge_name(installer, name).reason != NameVerdict::acceptable) {
        const auto judge = [&](const std::string &candidate) {
            return judge_name(installer, DialogBorder::from_prompt(candidate, name));
        };
        const auto asked = ask_data_source_name(DialogBorder::to_prompt(name), judge);
        if (!asked)
            return failure(ODBC_ERROR_USER_CANCELED, messages::cancelled);
        name = DialogBorder::from_prompt(*asked, name);
    }

    DialogBorder border;
    const ExtensionResult result = run_extension(border.outgoing(
        dialog_list(name, given, opening_texts(installer, action, name, stored, given))));
    if (!result.loaded)
        return failure(ODBC_ERROR_REQUEST_FAILED, messages::no_extension);
    if (!result.pairs)
        return failure(ODBC_ERROR_USER_CANCELED, messages::cancelled);
    const std::optional<Attributes> pairs = border.incoming(*result.pairs);
    if (!pairs)
        return failure(ODBC_ERROR_REQUEST_FAILED, messages::unreadable_pairs);
    const Attributes writes = profile_writes(given, *pairs);
    const Outcome refused = refused_entries(installer, writes);
    if (!refused.succeeded)
        return refused;
    return store(installer, name, action == Action::add ? driver : nullptr, writes);
}

} // namespace

Outcome handle_request(Installer &installer, const Request &request)
{
    bool system = false;
    const std::optional<Action> action = action_of(request.type, system);
    if (!action)
        return failure(ODBC_ERROR_INVALID_REQUEST_TYPE, messages::unknown_request);
    if (!request.refusal.succeeded)
        return request.refusal;
    installer.choose_mode(system);
    // iODBC finds none where neither $ODBCINI nor a home folder ($HOME, else the password
    // entry's) names one; the writer would then lock and write names relative to the caller.
    if (installer.profile_file().empty())
        return failure(ODBC_ERROR_REQUEST_FAILED, messages::no_profile_file);
    const std::string unusable = why_files_unusable(installer);
    if (!unusable.empty())
        return failure(ODBC_ERROR_REQUEST_FAILED,
                       lasting_message(messages::prefix + unusable + "; nothing is read or written",
                                       messages::unusable_files));

    const Attributes attributes = parse_attributes(request.attributes);
    const std::string *dsn = find_attribute(attributes, settings::data_source_key);
    const std::string name = dsn ? *dsn : std::string();
    const Attributes given = entries_to_store(attributes);
    const bool add = *action == Action::add;
    if (add && (!request.driver || !*request.driver))
        return failure(ODBC_ERROR_INVALID_NAME, messages::no_driver);
    if (entry_without_equals(request.attributes))
        return failure(ODBC_ERROR_INVALID_KEYWORD_VALUE, messages::no_value);
    const Outcome refused = refused_entries(installer, given);
    if (!refused.succeeded)
        return refused;

    // A dialog only asks for a missing name on Add; everything else needs a good one. What is
    // stored is read once, as the name's existence is checked.
    const bool prompt_may_ask = add && request.window;
    Installer::Stored stored;
    if (!prompt_may_ask) {
        if (name.empty())
            return failure(ODBC_ERROR_INVALID_DSN, messages::no_name);
        const QString error = odbc_ini::data_source_name_error(QByteArray::fromStdString(name),
                                                               name_check(installer));
        if (!error.isEmpty())
            return failure(
                ODBC_ERROR_INVALID_DSN,
                lasting_message(messages::prefix + error.toStdString(), messages::invalid_name));
        if (!add) {
            stored = installer.stored_once_settled(name);
            if (!stored.exists)
                return failure(ODBC_ERROR_INVALID_DSN, messages::absent);
        }
    }

    if (*action == Action::remove)
        return installer.remove(name);
    if (request.window)
        return with_dialog(installer, *action, name, request.driver, stored, given, request.window);
    // No window: no dialog (the ODBC convention), and the data source it would have stored on OK.
    const Attributes pairs =
        untouched_pairs(opening_texts(installer, *action, name, stored, given));
    const Attributes writes = profile_writes(given, pairs);
    const Outcome unstorable = refused_entries(installer, writes);
    if (!unstorable.succeeded)
        return unstorable;
    return store(installer, name, add ? request.driver : nullptr, writes);
}

} // namespace driver_setup
