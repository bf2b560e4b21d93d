/*
 * qbzetext: the DSN setup extension of the Quillbay ZET ODBC driver.
 *
 * A host (the driver's data-source setup) loads the library and calls complete_info when a
 * data source is created or reconfigured. The extension shows its setup dialog, reads the
 * attribute list through the support library (qbsupp.h) and, when the user confirms, hands
 * the edited settings back to the host as KEY/value pairs through append_pair.
 *
 * Call complete_info on the thread that runs the toolkit's event handling, one call at a time.
 */
#ifndef QBZETEXT_H
#define QBZETEXT_H

#include <stdint.h>

#if defined(_WIN32)
#define QBZETEXT_CALL __cdecl
#if defined(QBZETEXT_BUILDING)
#define QBZETEXT_API __declspec(dllexport)
#else
#define QBZETEXT_API __declspec(dllimport)
#endif
#else
#define QBZETEXT_CALL
#define QBZETEXT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results of complete_info: the values of ODBC's SQL_SUCCESS and SQL_NO_DATA. */
#define QBZETEXT_APPENDED 0
#define QBZETEXT_NOTHING_APPENDED 100

/*
 * Shows the setup dialog for one data source.
 *
 * attribute_list: the support library's attribute-list handle (may be null: a new data source).
 * unused2..unused4: not read.
 * host_record: the host's record of at least two 32-bit words. Only the second is read, once,
 *              on entry, and handed to append_pair as pair_context with each pair; the pointer
 *              is not kept. May be null (pair_context is then 0).
 *
 * Returns QBZETEXT_APPENDED when the user pressed OK, which handed the ten pairs to
 * append_pair; append_pair's results are not examined, so a refused append still gives
 * QBZETEXT_APPENDED. Otherwise QBZETEXT_NOTHING_APPENDED, with append_pair never called (the
 * dialog was cancelled, another call is running or this is not the toolkit's thread, or no
 * widget toolkit could be started: no display, or a host whose application object is not a
 * QApplication).
 */
QBZETEXT_API int32_t QBZETEXT_CALL complete_info(void *attribute_list, void *unused2, void *unused3,
                                                 void *unused4, const uint32_t *host_record);

/*
 * Returns "Software\Quillbay ZET\Configuration" in a new buffer from malloc, which the
 * caller releases with free(); null when the buffer cannot be allocated.
 */
QBZETEXT_API char *QBZETEXT_CALL config_name(void);

/* Function types for hosts that resolve the exports at run time. */
typedef int32_t(QBZETEXT_CALL *qbzetext_complete_info_fn)(void *, void *, void *, void *,
                                                          const uint32_t *);
typedef char *(QBZETEXT_CALL *qbzetext_config_name_fn)(void);

#ifdef __cplusplus
}
#endif

#endif
