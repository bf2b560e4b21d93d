/*
 * A GTK 2 program (GTK loaded at run time: no GTK headers are needed) that asks for a new data
 * source through unixODBC's SQLConfigDataSource, with a window handle of the kind given:
 *
 * gtk2_handle_host KIND DRIVER DSN
 *   window  its shown GtkWindow
 *   child   a button inside that window
 *   xid     that window's X id, as a program would pass a window of another toolkit
 *   plain   a structure of its own that starts with a small number
 *   object  a GObject that is no widget
 *
 * Prints "xid N" (its window's X id) once the window shows, then "TRUE" or "FALSE <error code>"
 * and "sensitive N" (whether its window takes input again). Exits 0 on TRUE, 1 on FALSE, 2 when
 * GTK cannot start.
 */
#include <odbcinst.h>

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef void *(*new_window_fn)(int type);
typedef void *(*new_button_fn)(const char *label);
typedef void (*widget_fn)(void *widget);
typedef void (*container_add_fn)(void *container, void *widget);
typedef void (*set_title_fn)(void *window, const char *title);
typedef int (*init_check_fn)(int *argc, char ***argv);
typedef void *(*get_window_fn)(void *widget);
typedef unsigned long (*xid_fn)(void *gdk_window);
typedef int (*get_sensitive_fn)(void *widget);
typedef unsigned long (*get_type_fn)(void);
typedef void *(*object_new_fn)(unsigned long type, const char *first_property, ...);
typedef void (*flush_fn)(void);

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    void *gtk = dlopen("libgtk-x11-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!gtk) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
#define FIND(type, name) type name = (type)dlsym(gtk, #name)
    FIND(init_check_fn, gtk_init_check);
    FIND(new_window_fn, gtk_window_new);
    FIND(set_title_fn, gtk_window_set_title);
    FIND(new_button_fn, gtk_button_new_with_label);
    FIND(container_add_fn, gtk_container_add);
    FIND(widget_fn, gtk_widget_show_all);
    FIND(get_window_fn, gtk_widget_get_window);
    FIND(xid_fn, gdk_x11_drawable_get_xid);
    FIND(get_sensitive_fn, gtk_widget_get_sensitive);
    FIND(get_type_fn, g_object_get_type);
    FIND(object_new_fn, g_object_new);
    FIND(flush_fn, gdk_flush);
#undef FIND
    int no_argc = 0;
    if (!gtk_init_check || !gtk_init_check(&no_argc, NULL))
        return 2;

    void *window = gtk_window_new(0);
    gtk_window_set_title(window, "GTK 2 host");
    void *button = gtk_button_new_with_label("Add");
    gtk_container_add(window, button);
    gtk_widget_show_all(window);
    gdk_flush();
    const unsigned long xid = gdk_x11_drawable_get_xid(gtk_widget_get_window(window));
    printf("xid %lu\n", xid);
    fflush(stdout);

    static struct
    {
        uintptr_t id;
        const char *name;
    } own = {0x1234, "own"};
    HWND handle = NULL;
    if (strcmp(argv[1], "window") == 0)
        handle = window;
    else if (strcmp(argv[1], "child") == 0)
        handle = button;
    else if (strcmp(argv[1], "xid") == 0)
        handle = (HWND)(uintptr_t)xid;
    else if (strcmp(argv[1], "plain") == 0)
        handle = &own;
    else if (strcmp(argv[1], "object") == 0)
        handle = g_object_new(g_object_get_type(), NULL);
    else
        return 2;

    char attributes[64] = {0};
    snprintf(attributes, sizeof attributes - 1, "DSN=%s", argv[3]);
    const BOOL stored = SQLConfigDataSource(handle, ODBC_ADD_DSN, argv[2], attributes);
    if (stored) {
        puts("TRUE");
    } else {
        DWORD code = 0;
        char message[512] = "";
        SQLInstallerError(1, &code, message, sizeof message, NULL);
        printf("FALSE %lu %s\n", (unsigned long)code, message);
    }
    printf("sensitive %d\n", gtk_widget_get_sensitive(window));
    return stored ? 0 : 1;
}
