#include "application.h"

#include "os/main_thread.h"
#include "toolkit/platform_choice/gtk2_process.h"
#include "toolkit/platform_choice/qt_platform.h"

#include <QApplication>
#ifdef _WIN32
#include "os/module_folder_win.h"
#endif

#include <clocale>
#include <memory>
#include <string>

namespace {

// The application object keeps references to its argument count and vector for its lifetime.
int app_argc = 1;
char app_name[] = "qbzetext";
char theme_option[] = "-platformtheme";
char generic_theme[] = "generic";
char *app_argv[] = {app_name, nullptr, nullptr, nullptr};
bool app_built = false;

// Qt's GTK 3 theme would come into a GTK 2 host (iodbcadm-gtk) and bind its GTK calls to GTK 2:
// neither the desktop's choice of it nor QT_QPA_PLATFORMTHEME=gtk3 may load it there.
void keep_gtk3_out()
{
    QGuiApplication::setDesktopSettingsAware(false);
    if (qgetenv("QT_QPA_PLATFORMTHEME").trimmed() == "gtk3") {
        // The command line outranks the variable.
        app_argv[1] = theme_option;
        app_argv[2] = generic_theme;
        app_argc = 3;
    }
}

// The application object this library built, owned by the main thread, the only one that
// builds it, and so destroyed when that thread ends: at exit glibc runs the main thread's
// thread-local destructors before every atexit handler. That order matters, because Qt registers
// some exit-time cleanups of its own lazily (the offscreen pointing device only on the first mouse
// event), after anything we could register, and ~QApplication still needs what they free. The
// library is linked NODELETE so that a host's dlclose leaves this destructor's code mapped until
// then. The slot lives in static TLS (the surplus glibc keeps for dlopened libraries):
// LeakSanitizer's scan at exit cannot walk a dlopened library's dynamic TLS reliably.
#if defined(__GNUC__)
#define QB_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define QB_STATIC_TLS
#endif
thread_local std::unique_ptr<QApplication> owned_application QB_STATIC_TLS;

// Qt sets the C locale from the environment as its application object is built, and so does
// GTK where Qt's GTK 3 theme starts it; the host's C locale (printf's decimal point, strtod) is
// the host's. Qt reads the user's locale from the environment itself, so the dialog still speaks
// it. Qt sets no thread's own locale (uselocale).
class HostCLocale
{
public:
    HostCLocale()
    {
        if (const char *name = std::setlocale(LC_ALL, nullptr))
            saved_ = name;
    }
    ~HostCLocale()
    {
        if (!saved_.empty())
            std::setlocale(LC_ALL, saved_.c_str());
    }
    HostCLocale(const HostCLocale &) = delete;
    HostCLocale &operator=(const HostCLocale &) = delete;

private:
    // Every category's name: a mixed locale reads "LC_CTYPE=...;LC_NUMERIC=...;...".
    std::string saved_;
};

// Holds back Qt's uninformative notices while it lives, handing every other message on to the
// handler in place (the host's, or Qt's own), which is put back afterwards: a host keeps its
// handler, and one it installs meanwhile stays.
class QuietToolkitStart
{
public:
    QuietToolkitStart() : previous_(qInstallMessageHandler(nullptr))
    {
        forward_to = previous_;
        qInstallMessageHandler(filter);
    }
    ~QuietToolkitStart()
    {
        const QtMessageHandler current = qInstallMessageHandler(previous_);
        if (current != filter)
            qInstallMessageHandler(current);
    }
    QuietToolkitStart(const QuietToolkitStart &) = delete;
    QuietToolkitStart &operator=(const QuietToolkitStart &) = delete;

private:
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (!uninformative_qt_message(message))
            forward_to(type, context, message);
    }

    // Qt gives its default handler for none installed, so there is always one to call.
    static inline QtMessageHandler forward_to = nullptr;
    const QtMessageHandler previous_;
};

} // namespace

namespace {

bool application_to_build()
{
    return !QCoreApplication::instance() && !app_built;
}

} // namespace

bool ensure_widget_application()
{
    // The platform is asked only where the object is still to be built, and after the thread.
    if (application_to_build() && os::on_main_thread())
        return ensure_widget_application(toolkit::qt_platform_choice());
    return ensure_widget_application(toolkit::QtPlatformChoice{});
}

bool ensure_widget_application(const toolkit::QtPlatformChoice &choice)
{
    if (application_to_build()) {
        // Qt wants its application object on the main thread; one built on another would also
        // go with that thread's end. This is decided before anything of Qt runs on the thread.
        if (!os::on_main_thread() || !choice.can_start)
            return false;
        app_built = true;
        if (toolkit::gtk2_loaded())
            keep_gtk3_out();
        const HostCLocale host_locale;
#ifdef _WIN32
        // Qt looks for plugins beside the host's program; this DLL's travel with it.
        QCoreApplication::addLibraryPath(QString::fromStdWString(os::this_module_folder()));
#endif
        const QuietToolkitStart quiet;
        owned_application = std::make_unique<QApplication>(app_argc, app_argv);
    }
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool uninformative_qt_message(const QString &message)
{
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set, "));
}
