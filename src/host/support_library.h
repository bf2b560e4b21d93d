// The two functions that the extension imports from the support library (qbsupp). A host may
// bring its own support library; these declarations are the whole of what the extension needs.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define QB_SUPPORT_IMPORT __declspec(dllimport)
#define QB_SUPPORT_CALL __cdecl
#else
#define QB_SUPPORT_IMPORT
#define QB_SUPPORT_CALL
#endif

extern "C" {

// The value of key in the host's attribute list, or null when the list holds none. The value
// belongs to the support library and stays valid while the extension reads the list.
QB_SUPPORT_IMPORT const char *QB_SUPPORT_CALL get_attribute_value(void *attribute_list,
                                                                  const char *key);

// Hands one KEY/value pair to the host; key and value need only live for the call.
QB_SUPPORT_IMPORT int QB_SUPPORT_CALL append_pair(void *attribute_list, const char *key,
                                                  const char *value, std::uint32_t pair_context);
}
