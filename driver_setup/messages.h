// What the setup library tells the installer when a request fails (SQLInstallerError hands it
// on). Each is a whole static text, as an installer may keep the pointer for the rest of the
// process. A message made at run time starts with `prefix`, and the static one of its kind stands
// in where too many of those were kept already (lasting_message).
#pragma once

namespace driver_setup::messages {

// Ends in a colon and a space because the detail is joined straight on, as in prefix + what. The
// static texts below spell the same words out, since a constexpr array cannot be pasted into a
// string literal, so a change here has to be repeated in them.
inline constexpr char prefix[] = "Quillbay ZET setup: ";

// The call itself.
inline constexpr char out_of_memory[] = "Quillbay ZET setup: out of memory";
inline constexpr char busy[] =
    "Quillbay ZET setup: another data source setup of this driver is still open";
inline constexpr char ansi_attributes[] =
    "Quillbay ZET setup: the attributes are no text in the ANSI code page; nothing is written";
inline constexpr char ansi_driver[] =
    "Quillbay ZET setup: the driver name is no text in the ANSI code page; nothing is written";
// UTF-8 has no form for half a pair: U+1F600 is D83D DE00 in UTF-16, and text cut between the two
// ends in a D83D that cannot be converted.
inline constexpr char wide_attributes[] = "Quillbay ZET setup: the attributes hold half a "
                                          "character (a lone UTF-16 surrogate); nothing is written";
inline constexpr char wide_driver[] = "Quillbay ZET setup: the driver name holds half a character "
                                      "(a lone UTF-16 surrogate); nothing is written";
// Given in UTF-16 where a message cannot be converted to it.
inline constexpr wchar_t unconvertible[] = L"Quillbay ZET setup: the request failed";

// The request and its attributes.
inline constexpr char unknown_request[] =
    "Quillbay ZET setup: the request is none of add, configure or remove a data source (1 to 6)";
inline constexpr char no_name[] =
    "Quillbay ZET setup: no data source name (DSN=) in the attributes";
inline constexpr char invalid_name[] =
    "Quillbay ZET setup: the data source name is one the installer does not accept";
// A name with no entries in its section still exists if [ODBC Data Sources] lists it, so this is
// for names found in neither place.
inline constexpr char absent[] = "Quillbay ZET setup: there is no data source of that name";
// An add has to stop here before Installer::store, which takes a null driver as Configure and
// would set the entries among the old ones instead of writing the section afresh.
inline constexpr char no_driver[] = "Quillbay ZET setup: no driver name to add the data source for";
inline constexpr char unknown_driver[] = "Quillbay ZET setup: the installer knows no driver of "
                                         "that name (odbcinst.ini has no Driver= for it)";
inline constexpr char no_value[] = "Quillbay ZET setup: an attribute has no \"=\" and so no "
                                   "value, which odbc.ini cannot store";
inline constexpr char unstorable_entry_text[] =
    "Quillbay ZET setup: an entry cannot be stored in odbc.ini as given";

// The dialog.
inline constexpr char no_display[] =
    "Quillbay ZET setup: no display to show the setup dialog on (no Qt platform can start "
    "here: see QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY)";
// Unlike no_display, Qt does start on these platforms, so a modal dialog would open unseen and
// wait without end.
inline constexpr char unseen[] = "Quillbay ZET setup: Qt's offscreen or minimal platform is "
                                 "chosen (QT_QPA_PLATFORM), where nobody could answer the setup "
                                 "dialog";
// Widgets need a QApplication, and Qt allows one application object per process, so none can be
// added beside a program's QCoreApplication.
inline constexpr char no_widgets[] =
    "Quillbay ZET setup: the program's Qt application object cannot show widgets";
inline constexpr char wrong_thread[] = "Quillbay ZET setup: called on a thread other than the "
                                       "one that runs the program's Qt events";
inline constexpr char not_main_thread[] =
    "Quillbay ZET setup: called on a thread other than the program's main thread before any "
    "call on it; Qt's application object can only be built on the main thread";
#if defined(_WIN32)
// Adjacent literals are joined at compile time, so both macros must expand to narrow string
// literals.
inline constexpr char no_extension[] =
    "Quillbay ZET setup: cannot load the setup extension " EXTENSION_FILE_NAME
    " and its dialog " EXTENSION_DIALOG_FILE_NAME " from beside the setup library";
#else
inline constexpr char no_extension[] =
    "Quillbay ZET setup: cannot load the setup extension " EXTENSION_FILE_NAME
    " from beside the setup library";
#endif
inline constexpr char cancelled[] = "Quillbay ZET setup: cancelled by the user";
inline constexpr char unreadable_pairs[] =
    "Quillbay ZET setup: the dialog handed back a value that is no text in its encoding; nothing "
    "is written";

// The files and the store.
inline constexpr char unusable_files[] = "Quillbay ZET setup: an odbc.ini file the installer "
                                         "would use cannot be read without blocking or looping "
                                         "for ever";
inline constexpr char no_profile_file[] =
    "Quillbay ZET setup: the installer names no odbc.ini file for this request (ODBCINI is not "
    "set, and neither HOME nor the password entry names a home folder); nothing is read or "
    "written";
inline constexpr char cannot_replace[] =
    "Quillbay ZET setup: this user cannot replace the odbc.ini file of the request";
// Stands in for failures of both store and remove on POSIX. A change that was written and read
// back counts as success even if its folder could not be flushed, so it never gets this text.
inline constexpr char odbc_ini_write_failed[] =
    "Quillbay ZET setup: cannot store the settings in odbc.ini, which stays as it was";
// Makes no promise about the old state, unlike the odbc.ini text: store changes the registry in
// steps, and an add has already replaced the data source when set_entries or the read-back fails.
inline constexpr char registry_write_failed[] =
    "Quillbay ZET setup: cannot store the settings in the registry's ODBC.INI";
// Also covers a removal that reported no error but left something left_behind can still read.
inline constexpr char registry_remove_failed[] =
    "Quillbay ZET setup: cannot remove the data source from the registry's ODBC.INI";

} // namespace driver_setup::messages
