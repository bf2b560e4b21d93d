#include "run_setup.h"

#include "extension/dialog/setup.h"
#include "host_side/setup_dialog_names.h"
#include "per_call_state.h"
#include "toolkit/application.h"
#include "toolkit/call_translator.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Holds while a call runs. The per-call state exists once, so a second call made while a dialog
// is open (from the host's own event handling, or from another thread) would take over the
// first call's attribute list and result: it is turned away instead, before it touches them.
class RunningCall
{
public:
    RunningCall() : admitted_(!running_.exchange(true)) {}
    ~RunningCall()
    {
        if (admitted_)
            running_ = false;
    }
    RunningCall(const RunningCall &) = delete;
    RunningCall &operator=(const RunningCall &) = delete;

    bool admitted() const { return admitted_; }

private:
    static inline std::atomic<bool> running_{false};
    const bool admitted_;
};

// Widgets can only live on the thread that runs the application object's events.
bool on_application_thread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

std::int32_t run_setup(void *attribute_list, const std::uint32_t *host_record)
{
    const RunningCall call;
    if (!call.admitted())
        return QBZETEXT_NOTHING_APPENDED;

    // From here on the per-call state holds the call's values (see per_call_state.h).
    auto &state = per_call_state();
    state.result_code = QBZETEXT_NOTHING_APPENDED;
    state.pair_context = host_record ? host_record[1] : 0;
    if (!ensure_widget_application() || !on_application_thread())
        return state.result_code;
    state.attribute_list = static_cast<qbsupp_list *>(attribute_list);

    // Outlives the dialog, and goes before the call returns.
    const CallTranslator translator;
    auto dialog = std::make_unique<Setup>(nullptr, setup_dialog::object_name);
    dialog->load_settings(state.attribute_list);
    dialog->exec();
    dialog.reset();
    return state.result_code;
}
