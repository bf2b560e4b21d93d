// A look at the dialog of one call for a new data source, cancelled after: what the user sees
// before choosing anything, and that cancelling it hands nothing back.
#pragma once

#include "extension_host.h"
#include "modal_driver.h"

#include <QString>
#include <QTest>

// Runs action on the dialog, then presses the button that reads cancel (the dialog's Cancel in
// the language it speaks).
inline void inspect_dialog(const Extension &extension, const QString &cancel,
                           const ModalAction &action)
{
    when_setup_shown([action, cancel](QWidget *dialog) {
        action(dialog);
        click_button(dialog, cancel);
    });
    const Outcome outcome = call_extension(extension, {});
    QCOMPARE(outcome.result, 100);
    QVERIFY(outcome.pairs.isEmpty());
}

inline void inspect_dialog(const Extension &extension, const ModalAction &action)
{
    inspect_dialog(extension, QStringLiteral("Cancel"), action);
}
