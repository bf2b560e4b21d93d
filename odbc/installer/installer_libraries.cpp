/*
 * Lists the installer libraries to try on each platform and, outside Windows, works out from an
 * exported function's address which profile rules its library follows.
 */
#include "installer_libraries.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace odbc_installer {

std::vector<InstallerLibrary> installer_libraries()
{
#if defined(_WIN32)
    return {{"odbccp32.dll", ProfileRules::registry}};
#else
    return {{"libodbcinst.so.2", ProfileRules::unixodbc},
            {"libiodbcinst.so.2", ProfileRules::iodbc}};
#endif
}

#if !defined(_WIN32)
ProfileRules rules_of_library_holding(const void *function)
{
    Dl_info holder{};
    if (!dladdr(function, &holder) || !holder.dli_fname)
        return ProfileRules::unixodbc;
    // RTLD_NOLOAD yields a handle only for a library already in the process; the handle counts as
    // a reference, which dlclose gives back.
    void *library = dlopen(holder.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return ProfileRules::unixodbc;
    // A handle's lookup reaches the libraries it links too: the mark counts only in the same one.
    const void *mark = dlsym(library, "iodbcinst_version");
    Dl_info marked{};
    const bool iodbc = mark && dladdr(mark, &marked) && marked.dli_fbase == holder.dli_fbase;
    dlclose(library);
    return iodbc ? ProfileRules::iodbc : ProfileRules::unixodbc;
}
#endif

} // namespace odbc_installer
