// Asks for the name of a new data source when the installer gave none (iodbcadm-gtk's Add).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace setup {

// Why a name cannot be taken (a static text), or null when it can.
using NameRefusal = std::function<const char *(const std::string &name)>;

// Shows the prompt, with initial in the field, until a name that refusal takes is confirmed;
// nullopt when the user cancels. Needs the application object.
std::optional<std::string> ask_data_source_name(const std::string &initial,
                                                const NameRefusal &refusal);

} // namespace setup
