// Asks for the name of a new data source when the installer gave none or one it cannot take
// (iodbcadm-gtk's Add), in the dialog's language.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace driver_setup {

// Why a name cannot be taken, as the installer's rules and files say.
struct NameVerdict
{
    enum Reason {
        acceptable,
        empty,
        // More bytes than the installer's check takes (it counts bytes, not characters).
        too_long,
        // The installer's check refuses one of its characters.
        refused_character,
        reserved,
        blank_at_end,
        line_break,
        taken,
    };
    Reason reason = acceptable;
    int bytes = 0;
    int longest = 0;
};

using NameJudge = std::function<NameVerdict(const std::string &name)>;

// Shows the prompt with initial in the field as given, and why it cannot be taken at once, then
// again as the user types, until a name that judge takes is confirmed; nullopt when the user
// cancels. Needs the application object.
std::optional<std::string> ask_data_source_name(const std::string &initial, const NameJudge &judge);

} // namespace driver_setup
