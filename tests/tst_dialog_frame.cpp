// The dialog as the host's user first sees it: frame, both tabs, their widgets and the About box
// (tst_caption_fit: that its texts show whole at larger fonts).
#include "support/extension_host.h"
#include "support/inspect_dialog.h"
#include "support/modal_driver.h"
#include "support/setup_fields.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class DialogFrame : public QObject
{
    Q_OBJECT

private slots:
    void widgets_data();
    void widgets();
    void frame();
    void meta_object();
    void tabs();
    void field_limits();
    void spin_stepping_data();
    void spin_stepping();
    void about_box_leaves_dialog_unchanged();
    void keyboard_from_the_start();
    void return_in_a_field_presses_ok();

private:
    Extension extension;
};

void DialogFrame::widgets_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("class_name");
    QTest::addColumn<QString>("object_name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("tool_tip");

    const QString browse_tip = QStringLiteral("Search for a directory");
    // clang-format off
    QTest::newRow("OK") << -1 << 0 << "QPushButton" << "" << "OK" << QRect(330, 275, 70, 25) << "Save changes and finish";
    QTest::newRow("Cancel") << -1 << 1 << "QPushButton" << "" << "Cancel" << QRect(410, 275, 70, 25) << "Exit without saving changes";
    QTest::newRow("Help") << -1 << 2 << "QPushButton" << "" << "Help" << QRect(490, 275, 70, 25) << "";
    QTest::newRow("tab widget") << -1 << 3 << "QTabWidget" << "tab" << "" << QRect(10, 10, 560, 250) << "";

    QTest::newRow("schema_path") << 0 << 0 << "QLineEdit" << "schema_path" << "" << QRect(130, 30, 250, 20) << "Location to save table metadata";
    QTest::newRow("Schema Path:") << 0 << 1 << "QLabel" << "" << "Schema Path:" << QRect(30, 30, 100, 20) << "";
    QTest::newRow("schema Browse") << 0 << 2 << "QPushButton" << "" << "Browse" << QRect(400, 30, 70, 20) << browse_tip;
    QTest::newRow("data_path") << 0 << 3 << "QLineEdit" << "data_path" << "" << QRect(130, 60, 250, 20) << "Location to save table data";
    QTest::newRow("Data Path:") << 0 << 4 << "QLabel" << "" << "Data Path:" << QRect(30, 60, 100, 20) << "";
    QTest::newRow("data Browse") << 0 << 5 << "QPushButton" << "" << "Browse" << QRect(400, 60, 70, 20) << browse_tip;

    QTest::newRow("sort_path") << 1 << 0 << "QLineEdit" << "sort_path" << "" << QRect(180, 30, 250, 20) << "Where to store sort working files";
    QTest::newRow("Sort Working Path:") << 1 << 1 << "QLabel" << "" << "Sort Working Path:" << QRect(30, 30, 150, 20) << "";
    QTest::newRow("sort Browse") << 1 << 2 << "QPushButton" << "" << "Browse" << QRect(450, 30, 70, 20) << browse_tip;
    QTest::newRow("rs_path") << 1 << 3 << "QLineEdit" << "rs_path" << "" << QRect(180, 60, 250, 20) << "Where to store result set working files";
    QTest::newRow("RS Working Path:") << 1 << 4 << "QLabel" << "" << "RS Working Path:" << QRect(30, 60, 150, 20) << "";
    QTest::newRow("rs Browse") << 1 << 5 << "QPushButton" << "" << "Browse" << QRect(450, 60, 70, 20) << browse_tip;
    QTest::newRow("blob_path") << 1 << 6 << "QLineEdit" << "blob_path" << "" << QRect(180, 90, 250, 20) << "Where to memo column working files";
    QTest::newRow("Memo Working Path:") << 1 << 7 << "QLabel" << "" << "Memo Working Path:" << QRect(30, 90, 150, 20) << "";
    QTest::newRow("blob Browse") << 1 << 8 << "QPushButton" << "" << "Browse" << QRect(450, 90, 70, 20) << browse_tip;
    QTest::newRow("sort_spin") << 1 << 9 << "QSpinBox" << "sort_spin" << " Kb" << QRect(180, 120, 100, 20) << "Amount of RAM to allocate for sorting";
    QTest::newRow("Sort RAM Buffer:") << 1 << 10 << "QLabel" << "" << "Sort RAM Buffer:" << QRect(30, 120, 150, 20) << "";
    QTest::newRow("rs_spin") << 1 << 11 << "QSpinBox" << "rs_spin" << " Rows" << QRect(180, 150, 100, 20) << "Number of rows to cache in RAM";
    QTest::newRow("Result Set Cache:") << 1 << 12 << "QLabel" << "" << "Result Set Cache:" << QRect(30, 150, 150, 20) << "";
    // clang-format on
}

void DialogFrame::widgets()
{
    QFETCH(int, tab);
    QFETCH(int, index);
    QFETCH(QString, class_name);
    QFETCH(QString, object_name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(QString, tool_tip);

    inspect_dialog(extension, [&](QWidget *dialog) {
        QWidget *widget = widget_at(dialog, tab, index);
        QVERIFY(widget);
        QCOMPARE(widget->metaObject()->className(), class_name);
        QCOMPARE(widget->objectName(), object_name);
        QCOMPARE(widget_text(widget), text);
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->toolTip(), tool_tip);
    });
}

void DialogFrame::frame()
{
    inspect_dialog(extension, [](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Quillbay DSN Setup"));
        QVERIFY(dialog->isModal());
        QVERIFY(dialog->isWindow());
        QVERIFY(!dialog->parentWidget());
        QCOMPARE(dialog->size(), QSize(580, 310));
        QCOMPARE(dialog->minimumSize(), QSize(580, 310));
        QCOMPARE(dialog->maximumSize(), QSize(580, 310));
        dialog->resize(800, 600);
        QCOMPARE(dialog->size(), QSize(580, 310));
        // Without it Qt gives the window a resizing frame on Windows.
        QVERIFY(dialog->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(!dialog->layout());
        // The three buttons and the tab widget.
        QCOMPARE(dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
    });
}

void DialogFrame::meta_object()
{
    inspect_dialog(extension, [](QWidget *dialog) {
        const QMetaObject *meta = dialog->metaObject();
        QCOMPARE(meta->className(), "Setup");
        QCOMPARE(meta->superClass()->className(), "QDialog");
        QStringList own_methods;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            QCOMPARE(method.methodType(), QMetaMethod::Slot);
            QCOMPARE(method.parameterCount(), 0);
            own_methods << QString::fromLatin1(method.methodSignature());
        }
        QCOMPARE(own_methods,
                 QStringList({"about()", "select_schema()", "select_data()", "select_sort()",
                              "select_rs()", "select_blob()", "Ok()"}));
    });
}

void DialogFrame::tabs()
{
    inspect_dialog(extension, [](QWidget *dialog) {
        auto tabs = child<QTabWidget>(dialog, "tab");
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Quillbay ZET"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Configuration"));
        QCOMPARE(tabs->currentIndex(), 0);
        for (int page = 0; page < 2; ++page) {
            QCOMPARE(tabs->widget(page)->metaObject()->className(), "QFrame");
            const auto boxes = tabs->widget(page)->findChildren<QGroupBox *>();
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0]->title(), QString());
            QCOMPARE(boxes[0]->geometry(), QRect(10, 10, 530, 190));
            QVERIFY(boxes[0]->toolTip().isEmpty());
        }
    });
}

void DialogFrame::field_limits()
{
    inspect_dialog(extension, [](QWidget *dialog) {
        for (auto name : path_field_names) {
            auto field = child<QLineEdit>(dialog, name);
            field->clear();
            field->setFocus();
            QTest::keyClicks(field, QString(129, QLatin1Char('x')));
            QCOMPARE(field->text(), QString(128, QLatin1Char('x')));
        }
        auto sort = child<QSpinBox>(dialog, "sort_spin");
        QCOMPARE(sort->minimum(), 4);
        QCOMPARE(sort->maximum(), 64000);
        QCOMPARE(sort->singleStep(), 4);
        QVERIFY(sort->prefix().isEmpty());
        QVERIFY(!sort->wrapping());
        auto rs = child<QSpinBox>(dialog, "rs_spin");
        QCOMPARE(rs->minimum(), 512);
        QCOMPARE(rs->maximum(), 32000);
        QCOMPARE(rs->singleStep(), 128);
        QVERIFY(rs->prefix().isEmpty());
        QVERIFY(!rs->wrapping());
    });
}

void DialogFrame::spin_stepping_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("shown");

    QTest::newRow("sort up") << "sort_spin" << 4 << int(Qt::Key_Up) << 8 << "8 Kb";
    QTest::newRow("sort up to max")
        << "sort_spin" << 63996 << int(Qt::Key_Up) << 64000 << "64000 Kb";
    QTest::newRow("sort past max")
        << "sort_spin" << 64000 << int(Qt::Key_Up) << 64000 << "64000 Kb";
    QTest::newRow("sort below min") << "sort_spin" << 4 << int(Qt::Key_Down) << 4 << "4 Kb";
    QTest::newRow("rs up") << "rs_spin" << 512 << int(Qt::Key_Up) << 640 << "640 Rows";
    QTest::newRow("rs up to max") << "rs_spin" << 31872 << int(Qt::Key_Up) << 32000 << "32000 Rows";
    QTest::newRow("rs past max") << "rs_spin" << 32000 << int(Qt::Key_Up) << 32000 << "32000 Rows";
    QTest::newRow("rs below min") << "rs_spin" << 512 << int(Qt::Key_Down) << 512 << "512 Rows";
}

void DialogFrame::spin_stepping()
{
    QFETCH(QString, spin);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    QFETCH(QString, shown);

    inspect_dialog(extension, [&](QWidget *dialog) {
        child<QTabWidget>(dialog, "tab")->setCurrentIndex(1);
        auto box = child<QSpinBox>(dialog, spin.toLatin1().constData());
        box->setValue(start);
        box->setFocus();
        QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(box->value(), expected);
        QCOMPARE(box->text(), shown);
    });
}

void DialogFrame::about_box_leaves_dialog_unchanged()
{
    inspect_dialog(extension, [](QWidget *dialog) {
        auto tabs = child<QTabWidget>(dialog, "tab");
        tabs->setCurrentIndex(1);
        auto sort_path = child<QLineEdit>(dialog, "sort_path");
        sort_path->setText(QStringLiteral("/var/tmp/sort"));

        for (int round = 0; round < 2; ++round) {
            bool shown = false;
            when_modal([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; },
                       [&](QWidget *box) {
                           shown = true;
                           QCOMPARE(box->windowTitle(), QStringLiteral("Quillbay Setup"));
                           QCOMPARE(box->parentWidget(), dialog);
                           const QString text = static_cast<QMessageBox *>(box)->text();
                           QCOMPARE(text.section(QLatin1Char('\n'), 0, 0),
                                    QStringLiteral("This program is part of Quillbay Tessara."));
                           QCOMPARE(text.count(QLatin1Char('\n')), 1);
                           click_button(box, QStringLiteral("OK"));
                       });
            click_button(dialog, QStringLiteral("Help"));
            QVERIFY(shown);
            QVERIFY(dialog->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), dialog);
            QCOMPARE(tabs->currentIndex(), 1);
            QCOMPARE(sort_path->text(), QStringLiteral("/var/tmp/sort"));
        }
    });
}

namespace {

// What has keyboard focus, as a test names it: a field by its name, a button by its text.
QString focus_name()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    if (qobject_cast<QTabBar *>(focus))
        return QStringLiteral("tab bar");
    if (auto button = qobject_cast<QPushButton *>(focus))
        return button->text();
    return focus->objectName();
}

} // namespace

// Whoever types as the dialog opens types into the first field, and the first blank presses no
// button; Tab then walks the rows before the buttons, and Ctrl+Tab turns the tabs at once.
void DialogFrame::keyboard_from_the_start()
{
    inspect_dialog(extension, [](QWidget *dialog) {
        QTRY_COMPARE(focus_name(), QStringLiteral("schema_path"));
        auto schema = child<QLineEdit>(dialog, "schema_path");
        schema->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/srv/my data"));
        QCOMPARE(schema->text(), QStringLiteral("/srv/my data"));
        QVERIFY(dialog->isVisible());

        QStringList order{focus_name()};
        for (int step = 0; step < 8; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << focus_name();
        }
        QCOMPARE(order, QStringList({"schema_path", "Browse", "data_path", "Browse", "OK", "Cancel",
                                     "Help", "tab bar", "schema_path"}));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(child<QTabWidget>(dialog, "tab")->currentIndex(), 1);
    });
}

// Return where a path was typed is the dialog's OK, not the row's Browse.
void DialogFrame::return_in_a_field_presses_ok()
{
    when_setup_shown([](QWidget *dialog) {
        QTRY_COMPARE(focus_name(), QStringLiteral("schema_path"));
        child<QLineEdit>(dialog, "schema_path")->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/srv/typed"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const Outcome outcome = call_extension(extension, {});
    QCOMPARE(outcome.result, 0);
    QVERIFY(outcome.pairs.contains("SCHEMA_PATH=/srv/typed"));
}

QTEST_MAIN(DialogFrame)
#include "tst_dialog_frame.moc"
