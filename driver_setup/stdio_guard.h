// Keeps the process's standard streams out of the X connections that the toolkit opens.
#pragma once

namespace driver_setup {

// A host may have closed descriptors 1 and 2 without flushing stdio (iodbcadm-gtk does when
// its output is redirected); its X connection then took descriptor 1, and the first flush of
// stdout (libdbus flushes it when Qt starts) would write the host's old output into the X
// stream, which freezes the host. Output still buffered for a standard stream whose descriptor
// is now an X server connection is discarded: it can never reach where it was meant to go.
// A closed standard descriptor is opened on /dev/null, so that no connection opened from now
// on gets it.
void keep_stdio_off_x_connections();

} // namespace driver_setup
