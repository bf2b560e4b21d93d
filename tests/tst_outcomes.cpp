// How a call ends: what complete_info returns and appends for each way out of the dialog.
#include "support/extension_host.h"
#include "support/modal_driver.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

using Closer = std::function<void(QWidget *)>;

void press_ok(QWidget *dialog)
{
    click_button(dialog, QStringLiteral("OK"));
}

void press_cancel(QWidget *dialog)
{
    click_button(dialog, QStringLiteral("Cancel"));
}

void press_escape(QWidget *dialog)
{
    QTest::keyClick(dialog, Qt::Key_Escape);
}

// What the window's close control sends.
void close_window(QWidget *dialog)
{
    dialog->close();
}

} // namespace

Q_DECLARE_METATYPE(Closer)

class Outcomes : public QObject
{
    Q_OBJECT

private slots:
    void way_out_data();
    void way_out();
    void next_call_starts_at_no_data();
    void pair_context_comes_from_the_host_record_data();
    void pair_context_comes_from_the_host_record();
    void pairs_come_in_their_order();
    void host_application_object_is_used();
    void no_widget_outlives_a_call();
    void second_call_while_open_is_turned_away();
    void call_from_another_thread_is_turned_away();

private:
    Extension extension;
};

void Outcomes::way_out_data()
{
    QTest::addColumn<Closer>("closer");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("pair_count");

    QTest::newRow("OK") << Closer(press_ok) << 0 << 10;
    QTest::newRow("Cancel") << Closer(press_cancel) << 100 << 0;
    QTest::newRow("Escape") << Closer(press_escape) << 100 << 0;
    QTest::newRow("close control") << Closer(close_window) << 100 << 0;
}

void Outcomes::way_out()
{
    QFETCH(Closer, closer);
    QFETCH(int, result);
    QFETCH(int, pair_count);

    bool closed = false;
    when_setup_shown([&](QWidget *dialog) {
        closer(dialog);
        closed = !dialog->isVisible();
    });
    const Outcome outcome = call_extension(extension, {{"DSN", "outcomes"}});
    QVERIFY(closed);
    QCOMPARE(outcome.result, result);
    QCOMPARE(outcome.pairs.size(), pair_count);
}

void Outcomes::next_call_starts_at_no_data()
{
    when_setup_shown(press_ok);
    QCOMPARE(call_extension(extension, {}).result, 0);
    when_setup_shown(press_cancel);
    const Outcome second = call_extension(extension, {});
    QCOMPARE(second.result, 100);
    QVERIFY(second.pairs.isEmpty());
}

void Outcomes::pair_context_comes_from_the_host_record_data()
{
    QTest::addColumn<bool>("with_record");
    QTest::addColumn<uint>("first_word");
    QTest::addColumn<uint>("second_word");

    QTest::newRow("context 7") << true << 0u << 7u;
    QTest::newRow("first word ignored") << true << 0xdeadbeefu << 0xffffffffu;
    QTest::newRow("no record") << false << 0u << 0u;
}

void Outcomes::pair_context_comes_from_the_host_record()
{
    QFETCH(bool, with_record);
    QFETCH(uint, first_word);
    QFETCH(uint, second_word);

    const AttributeList list(Attributes{{"DSN", "context"}});
    const uint32_t record[2] = {first_word, second_word};
    when_setup_shown(press_ok);
    // Arguments two to four are not read, so a pointer to nowhere is as good as any.
    void *nowhere = reinterpret_cast<void *>(quintptr(0x10));
    QCOMPARE(extension.complete_info(list.handle(), with_record ? record : nullptr, nowhere), 0);
    const QList<uint32_t> contexts = list.contexts();
    QCOMPARE(contexts.size(), 10);
    for (uint32_t context : contexts)
        QCOMPARE(context, uint32_t(second_word));
}

void Outcomes::pairs_come_in_their_order()
{
    when_setup_shown(press_ok);
    const Outcome outcome = call_extension(extension, {{"DSN", "keys"}});
    QStringList keys;
    for (const QByteArray &pair : outcome.pairs)
        keys << QString::fromLatin1(pair.left(pair.indexOf('=')));
    QCOMPARE(keys,
             QStringList({"SCHEMA_PATH", "DATA_PATH", "SORT_PATH", "RS_PATH", "BLOB_PATH",
                          "SORT_MEM_SIZE", "RS_MEM_SIZE", "SQITARGET1", "SQIDRIVER1", "SQICOUNT"}));
}

void Outcomes::host_application_object_is_used()
{
    QCoreApplication *before = QCoreApplication::instance();
    QWidget *seen_under = nullptr;
    when_setup_shown([&](QWidget *dialog) {
        QCOMPARE(QCoreApplication::instance(), before);
        seen_under = dialog;
        press_cancel(dialog);
    });
    QCOMPARE(call_extension(extension, {}).result, 100);
    QVERIFY(seen_under);
    QCOMPARE(QCoreApplication::instance(), before);
}

void Outcomes::no_widget_outlives_a_call()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto before = QApplication::allWidgets().size();
    for (const Closer &closer : {Closer(press_ok), Closer(press_cancel)}) {
        when_setup_shown(closer);
        call_extension(extension, {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::allWidgets().size(), before);
        QVERIFY(!QApplication::activeModalWidget());
    }
}

void Outcomes::second_call_while_open_is_turned_away()
{
    int nested_result = -1;
    QList<QByteArray> nested_pairs;
    when_setup_shown([&](QWidget *dialog) {
        // The host's own event handling calls again while the first dialog is open.
        const AttributeList nested(Attributes{{"DSN", "nested"}});
        nested_result = extension.complete_info(nested.handle());
        nested_pairs = nested.pairs();
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        press_ok(dialog);
    });
    const Outcome outer = call_extension(extension, {{"DSN", "outer"}});
    QCOMPARE(nested_result, 100);
    QVERIFY(nested_pairs.isEmpty());
    QCOMPARE(outer.result, 0);
    QCOMPARE(outer.pairs.size(), 10);
}

void Outcomes::call_from_another_thread_is_turned_away()
{
    int result = -1;
    const AttributeList list(Attributes{{"DSN", "thread"}});
    std::unique_ptr<QThread> thread(
        QThread::create([&] { result = extension.complete_info(list.handle()); }));
    thread->start();
    QVERIFY(thread->wait(10000));
    QCOMPARE(result, 100);
    QVERIFY(list.pairs().isEmpty());
    // The extension still serves its own thread afterwards.
    when_setup_shown(press_cancel);
    QCOMPARE(call_extension(extension, {}).result, 100);
}

QTEST_MAIN(Outcomes)
#include "tst_outcomes.moc"
