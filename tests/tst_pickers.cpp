// The Browse buttons: each opens a fresh directory picker that fills its own row's field.
#include "support/extension_host.h"
#include "support/modal_driver.h"
#include "support/setup_fields.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The Browse button on the same row as field.
QPushButton *browse_button(QLineEdit *field)
{
    for (auto button : field->parentWidget()->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Browse") && button->y() == field->y())
            return button;
    }
    qFatal("no Browse button beside %s", qPrintable(field->objectName()));
}

// Presses field's Browse button; the picker that opens is handed to on_picker.
void browse(QWidget *dialog, QLineEdit *field, const ModalAction &on_picker)
{
    bool shown = false;
    when_modal(named(QStringLiteral("file")), [&](QWidget *picker) {
        shown = true;
        on_picker(picker);
    });
    auto tabs = child<QTabWidget>(dialog, "tab");
    tabs->setCurrentIndex(tabs->indexOf(field->parentWidget()->parentWidget()));
    QTest::mouseClick(browse_button(field), Qt::LeftButton);
    if (!shown)
        qFatal("no picker showed");
}

// Goes into the subfolder name of the folder the picker shows, from the keyboard, the way a user
// browses: type the start of its name in the file view, then Return.
void enter_subfolder(QWidget *picker, const QString &name)
{
    auto dialog = static_cast<QFileDialog *>(picker);
    const QString target = dialog->directory().absoluteFilePath(name);
    // The list or the detail view, whichever the picker shows.
    QAbstractItemView *view = child<QAbstractItemView>(picker, "listView");
    if (!view->isVisible())
        view = child<QAbstractItemView>(picker, "treeView");
    auto model = picker->findChild<QFileSystemModel *>();
    // The folder's entries arrive from the model's own thread.
    QTRY_VERIFY(model->index(target).isValid());
    view->setFocus();
    QTest::keyClicks(view, name);
    QCOMPARE(view->currentIndex().data(QFileSystemModel::FilePathRole).toString(), target);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(dialog->directory().absolutePath(), target);
    QVERIFY(picker->isVisible());
}

// Every file below Qt's user configuration folders (XDG_CONFIG_HOME and ~/.config), with its
// size and time of change.
QStringList configuration_files()
{
    QStringList folders{QDir::homePath() + QStringLiteral("/.config")};
    if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        folders << qEnvironmentVariable("XDG_CONFIG_HOME");
    QStringList files;
    for (const QString &folder : folders) {
        QDirIterator found(folder, QDir::Files | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QFileInfo file(found.next());
            files << QStringLiteral("%1 %2 %3")
                         .arg(file.absoluteFilePath())
                         .arg(file.size())
                         .arg(file.lastModified().toMSecsSinceEpoch());
        }
    }
    files.sort();
    return files;
}

void choose(QWidget *picker, const QString &directory)
{
    auto name_edit = child<QLineEdit>(picker, "fileNameEdit");
    name_edit->setText(directory);
    QTest::keyClick(name_edit, Qt::Key_Return);
}

} // namespace

class Pickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void choosing_fills_own_field_data();
    void choosing_fills_own_field();
    void cancelling_keeps_the_field();
    void picker_is_fresh_each_time();
    void browsing_is_forgotten();
    void pickers_write_no_configuration();
    void host_settings_folder_stays();
    void long_path_is_cut();
    void chosen_name_in_its_own_bytes();

private:
    // Fills every field with a mark, runs action on the open dialog, then presses finish.
    Outcome with_dialog(const ModalAction &action, const QString &finish);
    Extension extension;
    QTemporaryDir work;
    QString start_directory = QDir::currentPath();
};

void Pickers::initTestCase()
{
    QVERIFY(work.isValid());
    QVERIFY(QDir::setCurrent(work.path()));
    QVERIFY(QDir(work.path()).mkpath("start"));
    QVERIFY(QDir(work.path()).mkpath("chosen"));
}

void Pickers::cleanupTestCase()
{
    QDir::setCurrent(start_directory);
}

Outcome Pickers::with_dialog(const ModalAction &action, const QString &finish)
{
    when_setup_shown([&](QWidget *dialog) {
        for (auto name : path_field_names)
            child<QLineEdit>(dialog, name)->setText(QStringLiteral("mark-") + name);
        action(dialog);
        click_button(dialog, finish);
    });
    return call_extension(extension, {{"DSN", "pickers"}});
}

void Pickers::choosing_fills_own_field_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < 5; ++row)
        QTest::newRow(path_field_names[row]) << row;
}

void Pickers::choosing_fills_own_field()
{
    QFETCH(int, row);
    const QString chosen = work.filePath("chosen");

    const Outcome outcome = with_dialog(
        [&](QWidget *dialog) {
            browse(dialog, child<QLineEdit>(dialog, path_field_names[row]), [&](QWidget *picker) {
                QCOMPARE(picker->windowTitle(), QStringLiteral("Quillbay DSN Setup"));
                QCOMPARE(picker->parentWidget(), dialog);
                QVERIFY(picker->isModal());
                QCOMPARE(static_cast<QFileDialog *>(picker)->fileMode(), QFileDialog::Directory);
                choose(picker, chosen);
            });
            QStringList expected;
            for (auto name : path_field_names)
                expected << QStringLiteral("mark-") + name;
            expected[row] = chosen;
            QCOMPARE(path_texts(dialog), expected);
        },
        QStringLiteral("OK"));
    QCOMPARE(outcome.result, 0);
    QCOMPARE(outcome.pairs.at(row),
             QByteArray(path_field_names[row]).toUpper() + '=' + QFile::encodeName(chosen));
}

void Pickers::cancelling_keeps_the_field()
{
    const Outcome outcome = with_dialog(
        [](QWidget *dialog) {
            const QStringList before = path_texts(dialog);
            for (auto name : path_field_names) {
                browse(dialog, child<QLineEdit>(dialog, name),
                       [](QWidget *picker) { QTest::keyClick(picker, Qt::Key_Escape); });
            }
            QCOMPARE(path_texts(dialog), before);
        },
        QStringLiteral("Cancel"));
    // Nothing a picker does reaches the host.
    QCOMPARE(outcome.result, 100);
    QVERIFY(outcome.pairs.isEmpty());
}

void Pickers::picker_is_fresh_each_time()
{
    with_dialog(
        [&](QWidget *dialog) {
            auto field = child<QLineEdit>(dialog, "schema_path");
            field->setText(work.filePath("start"));
            QPointer<QWidget> first;
            browse(dialog, field, [&](QWidget *picker) {
                first = picker;
                // Neither the field's text nor an earlier pick: where the toolkit opens it.
                QCOMPARE(static_cast<QFileDialog *>(picker)->directory().absolutePath(),
                         QDir::currentPath());
                choose(picker, work.filePath("chosen"));
            });
            QVERIFY(!first);
            browse(dialog, field, [&](QWidget *picker) {
                QCOMPARE(static_cast<QFileDialog *>(picker)->directory().absolutePath(),
                         QDir::currentPath());
                QTest::keyClick(picker, Qt::Key_Escape);
            });
            QVERIFY(!dialog->findChild<QFileDialog *>());
        },
        QStringLiteral("Cancel"));
}

void Pickers::browsing_is_forgotten()
{
    const auto opens_at_current_directory = [](QWidget *picker) {
        QCOMPARE(static_cast<QFileDialog *>(picker)->directory().absolutePath(),
                 QDir::currentPath());
    };
    with_dialog(
        [&](QWidget *dialog) {
            auto field = child<QLineEdit>(dialog, "data_path");
            browse(dialog, field, [&](QWidget *picker) {
                opens_at_current_directory(picker);
                enter_subfolder(picker, QStringLiteral("start"));
                QTest::keyClick(picker, Qt::Key_Escape);
            });
            // The next picker of the same call, and one of another row.
            browse(dialog, field, [&](QWidget *picker) {
                opens_at_current_directory(picker);
                enter_subfolder(picker, QStringLiteral("chosen"));
                QTest::keyClick(picker, Qt::Key_Escape);
            });
            browse(dialog, child<QLineEdit>(dialog, "blob_path"), [&](QWidget *picker) {
                opens_at_current_directory(picker);
                QTest::keyClick(picker, Qt::Key_Escape);
            });
        },
        QStringLiteral("Cancel"));
    // The next call's picker.
    with_dialog(
        [&](QWidget *dialog) {
            browse(dialog, child<QLineEdit>(dialog, "data_path"), [&](QWidget *picker) {
                opens_at_current_directory(picker);
                QTest::keyClick(picker, Qt::Key_Escape);
            });
        },
        QStringLiteral("Cancel"));
}

void Pickers::pickers_write_no_configuration()
{
    const QStringList before = configuration_files();
    const Outcome outcome = with_dialog(
        [&](QWidget *dialog) {
            auto field = child<QLineEdit>(dialog, "schema_path");
            browse(dialog, field, [&](QWidget *picker) {
                enter_subfolder(picker, QStringLiteral("start"));
                QTest::keyClick(picker, Qt::Key_Escape);
            });
            browse(dialog, field, [&](QWidget *picker) {
                enter_subfolder(picker, QStringLiteral("chosen"));
                choose(picker, work.filePath("chosen"));
            });
            QCOMPARE(field->text(), work.filePath("chosen"));
        },
        QStringLiteral("OK"));
    QCOMPARE(outcome.result, 0);
    QCOMPARE(configuration_files(), before);
    // What the host's own Qt settings write still lands in the user's folder.
    QSettings host(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject"));
    QCOMPARE(QFileInfo(host.fileName()).path(),
             qEnvironmentVariableIsSet("XDG_CONFIG_HOME")
                 ? QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).absolutePath()
                 : QDir::homePath() + QStringLiteral("/.config"));
}

void Pickers::host_settings_folder_stays()
{
    // A host that keeps Qt's user settings in a folder of its own keeps them there.
    const QString before = QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                               QStringLiteral("QtProject"))
                                         .fileName())
                               .path();
    const QString own = work.filePath("host-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, own);
    with_dialog(
        [&](QWidget *dialog) {
            browse(dialog, child<QLineEdit>(dialog, "rs_path"),
                   [](QWidget *picker) { QTest::keyClick(picker, Qt::Key_Escape); });
        },
        QStringLiteral("Cancel"));
    const QString after =
        QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Host"))
                      .fileName())
            .path();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, before);
    QCOMPARE(after, own);
    QVERIFY(!QFileInfo::exists(own));
}

void Pickers::long_path_is_cut()
{
    QString deep = work.filePath("deep");
    while (deep.size() <= 140)
        deep += QStringLiteral("/") + QString(30, QLatin1Char('p'));
    QVERIFY(QDir().mkpath(deep));

    const Outcome outcome = with_dialog(
        [&](QWidget *dialog) {
            browse(dialog, child<QLineEdit>(dialog, "sort_path"),
                   [&](QWidget *picker) { choose(picker, deep); });
            QCOMPARE(child<QLineEdit>(dialog, "sort_path")->text(), deep.left(128));
        },
        QStringLiteral("OK"));
    QCOMPARE(outcome.pairs.at(2), "SORT_PATH=" + QFile::encodeName(deep.left(128)));
}

// A chosen directory's name is the file system's, whatever encoding the field's earlier value came
// in: it goes back as the file name's bytes, cut to 128 of them between characters.
void Pickers::chosen_name_in_its_own_bytes()
{
    QString deep = work.filePath("named");
    while (QFile::encodeName(deep).size() <= 140)
        deep += "/" + QString(40, QChar(0xe9));
    QVERIFY(QDir().mkpath(deep));
    qsizetype fits = deep.size();
    while (QFile::encodeName(deep.left(fits)).size() > 128)
        --fits;
    const QString shown = deep.left(fits);

    when_setup_shown([&](QWidget *dialog) {
        auto field = child<QLineEdit>(dialog, "schema_path");
        browse(dialog, field, [&](QWidget *picker) { choose(picker, deep); });
        QCOMPARE(field->text(), shown);
        click_button(dialog, QStringLiteral("OK"));
    });
    const Outcome outcome =
        call_extension(extension, {{"DSN", "pickers"}, {"schema_path", "/srv/caf\xe9"}});
    QCOMPARE(outcome.result, 0);
    QCOMPARE(outcome.pairs.at(0), "SCHEMA_PATH=" + QFile::encodeName(shown));
}

QTEST_MAIN(Pickers)
#include "tst_pickers.moc"
