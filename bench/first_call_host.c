/*
 * A driver's setup in a fresh process, with no Qt of its own: loads an extension with dlopen and
 * makes one call for a new data source, timed from the load to the call's return, with
 * ACCEPTOR (a library that presses OK on the dialog as it shows) loaded beside it.
 *
 * first_call_host EXTENSION ACCEPTOR
 *
 * The C locale is taken from the environment first, as a real host takes it: the window title's
 * conversion by Xlib, which Qt makes as the dialog shows, costs 2.5 times as much in the "C"
 * locale, which the extension keeps for the host, as in the one Qt would set.
 *
 * Prints "<milliseconds> <result> <pairs appended>" and exits 0; exits 2 when a library does not
 * load, and whatever ends the process inside the call ends it before it prints.
 */
#include "qbsupp.h"
#include "qbzetext.h"

#include <dlfcn.h>
#include <locale.h>
#include <stdio.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: first_call_host EXTENSION ACCEPTOR\n", stderr);
        return 2;
    }
    setlocale(LC_ALL, "");
    const double start = now_ms();
    void *extension = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    void *acceptor = extension ? dlopen(argv[2], RTLD_NOW | RTLD_LOCAL) : NULL;
    qbzetext_complete_info_fn complete_info =
        acceptor ? (qbzetext_complete_info_fn)dlsym(extension, "complete_info") : NULL;
    if (!complete_info) {
        fprintf(stderr, "first_call_host: %s\n", dlerror());
        return 2;
    }
    qbsupp_list *list = qbsupp_list_create("");
    const uint32_t record[2] = {0, 0};
    const int32_t result = complete_info(list, NULL, NULL, NULL, record);
    const double end = now_ms();
    printf("%.6f %d %zu\n", end - start, (int)result, qbsupp_list_pair_count(list));
    fflush(stdout);
    qbsupp_list_free(list);
    return 0;
}
