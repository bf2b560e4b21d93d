#include "platform/default_working_path.h"

#include "platform/border_text.h"

#include <QDir>

namespace platform {

// The system's temporary directory (TMPDIR, else /tmp): the Windows default, the drive root
// "c:\", is only a relative file name here.
std::string default_working_path()
{
    return to_border_text(QDir::tempPath()).toStdString();
}

} // namespace platform
