// Stands in for the Qt side of the extension (the dialog and what runs it), which this check
// cannot build: it lets the Windows-only sources link into a DLL whose exports can be read.
#include "entry/run_setup.h"

std::int32_t run_setup(void *, const std::uint32_t *)
{
    return 100;
}
