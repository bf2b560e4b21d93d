/*
 * qbsupp: the support library between a DSN setup host and its setup extension.
 *
 * The host wraps a data source's attributes in a list; the extension reads attributes from it
 * with get_attribute_value and hands its results back with append_pair; the host then reads
 * the appended pairs in order and frees the list.
 *
 * The attributes are given in the form that SQLConfigDataSource and ConfigDSN take: entries of
 * the form "KEY=value", each ended by a NUL, the whole list ended by an empty entry (so two
 * NULs in a row), for example "DSN=sales\0schema_path=/srv/zet\0\0". An entry without "=" is
 * skipped; when a key occurs more than once, its first entry counts. Keys match without regard
 * to the case of ASCII letters, as ODBC keywords do.
 *
 * All texts are NUL-terminated 8-bit strings. A list is used by one thread at a time.
 */
#ifndef QBSUPP_H
#define QBSUPP_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define QBSUPP_CALL __cdecl
#if defined(QBSUPP_BUILDING)
#define QBSUPP_API __declspec(dllexport)
#else
#define QBSUPP_API __declspec(dllimport)
#endif
#else
#define QBSUPP_CALL
#define QBSUPP_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct qbsupp_list qbsupp_list;

/* ---- Host side ---- */

/*
 * Creates a list from an attribute string (see above). A null string gives an empty list.
 * Returns null only when memory is exhausted. Free the list with qbsupp_list_free.
 */
QBSUPP_API qbsupp_list *QBSUPP_CALL qbsupp_list_create(const char *attributes);

/* Frees the list with its attributes and pairs; a null list is ignored. */
QBSUPP_API void QBSUPP_CALL qbsupp_list_free(qbsupp_list *list);

/* Number of pairs appended so far (0 for a null list). */
QBSUPP_API size_t QBSUPP_CALL qbsupp_list_pair_count(const qbsupp_list *list);

/*
 * Key, value and pair_context of the appended pair at index (in the order appended). Key and
 * value stay valid until the list is freed. Out of range or a null list: null, or 0 for the
 * context.
 */
QBSUPP_API const char *QBSUPP_CALL qbsupp_list_pair_key(const qbsupp_list *list, size_t index);
QBSUPP_API const char *QBSUPP_CALL qbsupp_list_pair_value(const qbsupp_list *list, size_t index);
QBSUPP_API uint32_t QBSUPP_CALL qbsupp_list_pair_context(const qbsupp_list *list, size_t index);

/* ---- Extension side ---- */

/*
 * The value of key in the list, or null when the list holds no such key, the list is null or
 * the key is null. The value stays valid and unchanged until the list is freed.
 */
QBSUPP_API const char *QBSUPP_CALL get_attribute_value(qbsupp_list *list, const char *key);

/*
 * Appends a copy of key and value, with pair_context, to the list's pairs. Returns 0, or -1
 * when the list, key or value is null or memory is exhausted (nothing is then appended).
 */
QBSUPP_API int QBSUPP_CALL append_pair(qbsupp_list *list, const char *key, const char *value,
                                       uint32_t pair_context);

#ifdef __cplusplus
}
#endif

#endif
