// Keeps Qt's own widgets from writing to the user's configuration folder.
#pragma once

#include <QString>

// While it lives, whatever Qt writes to its user-scope settings in the native format goes
// nowhere. Qt's file dialog saves its history and last directory there as it is destroyed
// (~/.config/QtProject.conf), and this extension keeps no settings of its own. The path it
// redirects is process-wide, so hold one only for the moment of that write, on the thread that
// runs the toolkit. On Windows and macOS the native format is not a file and this does nothing.
class DiscardedQtSettings
{
public:
    DiscardedQtSettings();
    ~DiscardedQtSettings();
    DiscardedQtSettings(const DiscardedQtSettings &) = delete;
    DiscardedQtSettings &operator=(const DiscardedQtSettings &) = delete;

private:
    QString user_folder;
};
