// The dialog in the user's language, as a host sees it through the real library: every text,
// Qt's own in its widgets and the picker, what a screen reader announces for every widget, the
// host's own translators and the pairs.
//
//   tst_languages en|de|fr [QTest options]
//
// The first argument is the language the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) that
// CTest gives the run must produce.
#include "support/extension_host.h"
#include "support/inspect_dialog.h"
#include "support/language_argument.h"
#include "support/modal_driver.h"
#include "support/setup_fields.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Opens the setup dialog of the real library in one language and compares the texts it shows and
// announces with tables that hold them in three. main takes the language off the command line and
// stores it in a global before any test runs; the tables' texts are resolved through that global.
// A slot opens the dialog, copies strings out of it in a callback and compares them once the
// dialog has closed. A handler for a further modal window is set up before the click that opens
// it. Some slots also check what a call leaves behind in a host's translators.
enum class Language { en, de, fr };
// Set in main before the data slots run, as they call Text::shown() while they build their rows.
Language expected = Language::en;

// The code a run names its language by.
const struct
{
    const char *code;
    Language language;
} language_codes[] = {{"en", Language::en}, {"de", Language::de}, {"fr", Language::fr}};

// One text in the three languages; French puts a no-break space (\u00a0) before a colon.
struct Text
{
    // Null in an empty Text, {}, which is how a table row says that it has no such text. Code
    // reading an optional text tests this before it calls shown().
    const char *en;
    const char *de;
    const char *fr;

    // Decodes the table's UTF-8, which holds umlauts, accents and no-break spaces. English is the
    // default case.
    QString shown() const
    {
        switch (expected) {
        case Language::de:
            return QString::fromUtf8(de);
        case Language::fr:
            return QString::fromUtf8(fr);
        default:
            return QString::fromUtf8(en);
        }
    }
};

const Text browse_text{"Browse", "Durchsuchen", "Parcourir"};
const Text browse_tip{"Search for a directory", "Verzeichnis auswählen", "Choisir un dossier"};
// Also the label by which the dialog's button is found and clicked, so it has to be the one shown
// in the run's language.
const Text cancel_text{"Cancel", "Abbrechen", "Annuler"};

// A widget of a tab's group box, by its index in creation order, with what it shows.
struct Row
{
    // Titles the test row. For a caption it is also the English text, colon included, by which
    // accessibility_data picks the captions out.
    const char *name;
    int tab;
    // A row of the form counts as field, caption, button: schema_path is 0, its caption 1, its
    // Browse button 2, and data_path starts at 3. A widget created in between shifts the later
    // indexes here, in spoken and in the clicks on widget 2.
    int index;
    Text text;     // a caption's or button's text, a spin box's suffix; en null when none
    Text tool_tip; // en null when none
};

// clang-format off
const Row rows[] = {
    {"schema_path", 0, 0, {}, {"Location to save table metadata", "Speicherort der Tabellenmetadaten", "Emplacement des métadonnées des tables"}},
    {"Schema Path:", 0, 1, {"Schema Path:", "Schemapfad:", "Dossier des schémas\u00a0:"}, {}},
    {"schema Browse", 0, 2, browse_text, browse_tip},
    {"data_path", 0, 3, {}, {"Location to save table data", "Speicherort der Tabellendaten", "Emplacement des données des tables"}},
    {"Data Path:", 0, 4, {"Data Path:", "Datenpfad:", "Dossier des données\u00a0:"}, {}},
    {"data Browse", 0, 5, browse_text, browse_tip},
    {"sort_path", 1, 0, {}, {"Where to store sort working files", "Speicherort der Arbeitsdateien für das Sortieren", "Emplacement des fichiers de travail du tri"}},
    {"Sort Working Path:", 1, 1, {"Sort Working Path:", "Sortier-Arbeitspfad:", "Dossier de tri\u00a0:"}, {}},
    {"sort Browse", 1, 2, browse_text, browse_tip},
    {"rs_path", 1, 3, {}, {"Where to store result set working files", "Speicherort der Arbeitsdateien für Ergebnismengen", "Emplacement des fichiers de travail des jeux de résultats"}},
    {"RS Working Path:", 1, 4, {"RS Working Path:", "Ergebnismengen-Arbeitspfad:", "Dossier des jeux de résultats\u00a0:"}, {}},
    {"rs Browse", 1, 5, browse_text, browse_tip},
    {"blob_path", 1, 6, {}, {"Where to memo column working files", "Speicherort der Arbeitsdateien für Memo-Spalten", "Emplacement des fichiers de travail des colonnes mémo"}},
    {"Memo Working Path:", 1, 7, {"Memo Working Path:", "Memo-Arbeitspfad:", "Dossier des mémos\u00a0:"}, {}},
    {"blob Browse", 1, 8, browse_text, browse_tip},
    {"sort_spin", 1, 9, {" Kb", " KB", " Ko"}, {"Amount of RAM to allocate for sorting", "Arbeitsspeicher, der für das Sortieren reserviert wird", "Quantité de mémoire vive à allouer au tri"}},
    {"Sort RAM Buffer:", 1, 10, {"Sort RAM Buffer:", "Sortierpuffer (RAM):", "Mémoire de tri\u00a0:"}, {}},
    {"rs_spin", 1, 11, {" Rows", " Zeilen", " lignes"}, {"Number of rows to cache in RAM", "Anzahl der Zeilen, die im Arbeitsspeicher gehalten werden", "Nombre de lignes à garder en mémoire vive"}},
    {"Result Set Cache:", 1, 12, {"Result Set Cache:", "Ergebnismengen-Cache:", "Cache des jeux de résultats\u00a0:"}, {}},
};

// What a screen reader announces: fields and spin boxes by their caption, Browse buttons by
// the row they fill; the description is the tool tip.
const struct {
    // This tab and index must also stand in rows with a tool tip, since accessibility_data takes
    // the description from the matching row there.
    int tab;
    int index;
    Text name;
} spoken[] = {
    {0, 0, {"Schema Path", "Schemapfad", "Dossier des schémas"}},
    {0, 2, {"Browse for Schema Path", "Verzeichnis für Schemapfad auswählen", "Parcourir\u00a0: Dossier des schémas"}},
    {0, 3, {"Data Path", "Datenpfad", "Dossier des données"}},
    {0, 5, {"Browse for Data Path", "Verzeichnis für Datenpfad auswählen", "Parcourir\u00a0: Dossier des données"}},
    {1, 0, {"Sort Working Path", "Sortier-Arbeitspfad", "Dossier de tri"}},
    {1, 2, {"Browse for Sort Working Path", "Verzeichnis für Sortier-Arbeitspfad auswählen", "Parcourir\u00a0: Dossier de tri"}},
    {1, 3, {"RS Working Path", "Ergebnismengen-Arbeitspfad", "Dossier des jeux de résultats"}},
    {1, 5, {"Browse for RS Working Path", "Verzeichnis für Ergebnismengen-Arbeitspfad auswählen", "Parcourir\u00a0: Dossier des jeux de résultats"}},
    {1, 6, {"Memo Working Path", "Memo-Arbeitspfad", "Dossier des mémos"}},
    {1, 8, {"Browse for Memo Working Path", "Verzeichnis für Memo-Arbeitspfad auswählen", "Parcourir\u00a0: Dossier des mémos"}},
    {1, 9, {"Sort RAM Buffer", "Sortierpuffer (RAM)", "Mémoire de tri"}},
    {1, 11, {"Result Set Cache", "Ergebnismengen-Cache", "Cache des jeux de résultats"}},
};

// What a screen reader says of a dialog button beside its text: its tool tip, or for Help,
// which has none, what it opens.
const struct {
    // Position among the dialog's own buttons, which widget_at is asked for with tab -1.
    int index;
    Text text;
    Text tool_tip;
    Text description;
} dialog_buttons[] = {
    {0, {"OK", "OK", "OK"}, {"Save changes and finish", "Änderungen speichern und schließen", "Enregistrer les modifications et fermer"}, {}},
    {1, cancel_text, {"Exit without saving changes", "Schließen, ohne die Änderungen zu speichern", "Fermer sans enregistrer les modifications"}, {}},
    {2, {"Help", "Hilfe", "Aide"}, {}, {"Show information about this program", "Informationen über dieses Programm anzeigen", "Afficher les informations sur ce programme"}},
};
// Qt's own texts, as Qt's catalogues of each language give them.
const struct
{
    // The key under which qt_texts_in stores the text it finds; a key that differs shows up as
    // "<missing>".
    const char *what;
    // Several texts are joined with a bar in the order shown, so a missing or moved menu item or
    // column fails as well.
    Text text;
} qt_texts_shown[] = {
    {"look in", {"Look in:", "Suchen in:", "Voir dans :"}},
    {"directory", {"Directory:", "Verzeichnis:", "Dossier :"}},
    {"choose", {"&Choose", "&Auswählen", "&Choisir"}},
    {"cancel", {"Cancel", "Abbrechen", "Annuler"}},
    {"columns", {"Name|Size|Type|Date Modified", "Name|Größe|Typ|Änderungsdatum", "Nom|Taille|Type|Dernière modification"}},
    {"context menu", {"&Undo|&Redo|Cu&t|&Copy|&Paste|Delete|Select All", "&Rückgängig|Wieder&herstellen|&Ausschneiden|&Kopieren|Einf&ügen|Löschen|Alles auswählen", "&Annuler|&Rétablir|Co&uper|Cop&ier|Co&ller|Supprimer|Tout sélectionner"}},
    {"scroll buttons", {"Scroll Left|Scroll Right", "Nach links scrollen|Nach rechts scrollen", "Défiler vers la gauche|Défiler vers la droite"}},
};
// clang-format on

const Text window_title{"Quillbay DSN Setup", "Quillbay-DSN-Einrichtung",
                        "Configuration du DSN Quillbay"};
// In tab order. The same titles are expected as the spoken names of the tabs and of their pages.
const Text tab_titles[] = {{"Quillbay ZET", "Quillbay ZET", "Quillbay ZET"},
                           {"Configuration", "Konfiguration", "Paramètres"}};

// A widget without an interface gives a text that no table holds, so the comparison fails and says
// why.
QString accessible(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QStringLiteral("<no accessible interface>");
}

// The texts Qt shows in the dialog's widgets and the picker, by their rows in qt_texts_shown.
QMap<QString, QString> qt_texts_in(QWidget *dialog)
{
    QMap<QString, QString> shown;
    const auto joined = [](QStringList texts) { return texts.join(QLatin1Char('|')); };
    // The menu is built but never popped up. The caller owns it, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(
        child<QLineEdit>(dialog, "schema_path")->createStandardContextMenu());
    QStringList actions;
    // The shortcut after the tab character is cut off, as "&Undo" then a tab and "Ctrl+Z" becomes
    // "&Undo"; separators have no text to compare.
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            actions << action->text().section(QLatin1Char('\t'), 0, 0);
    shown[QStringLiteral("context menu")] = joined(actions);
    QStringList scroll;
    // The tab bar keeps its scroll buttons as children even while they are hidden, so the dialog
    // need not be made narrow.
    for (auto button : dialog->findChild<QTabBar *>()->findChildren<QToolButton *>())
        scroll << button->accessibleName();
    shown[QStringLiteral("scroll buttons")] = joined(scroll);

    // Has to be set before the click at the end: the picker is modal, so click() returns only
    // after the handler has closed it, and the captured locals are still alive then.
    when_modal(named(QStringLiteral("file")), [&](QWidget *picker) {
        // These object names belong to the file dialog that Qt draws itself; a native picker has
        // no such children.
        shown[QStringLiteral("look in")] = child<QLabel>(picker, "lookInLabel")->text();
        shown[QStringLiteral("directory")] = child<QLabel>(picker, "fileNameLabel")->text();
        auto buttons = child<QDialogButtonBox>(picker, "buttonBox");
        // The accepting button is still Open to the button box, though it reads "&Choose" when a
        // directory is asked for.
        shown[QStringLiteral("choose")] = buttons->button(QDialogButtonBox::Open)->text();
        shown[QStringLiteral("cancel")] = buttons->button(QDialogButtonBox::Cancel)->text();
        auto view = child<QTreeView>(picker, "treeView");
        QStringList columns;
        for (int column = 0; column < view->header()->count(); ++column)
            columns << view->model()->headerData(column, Qt::Horizontal).toString();
        shown[QStringLiteral("columns")] = joined(columns);
        static_cast<QDialog *>(picker)->reject();
    });
    qobject_cast<QPushButton *>(widget_at(dialog, 0, 2))->click();
    return shown;
}

// A host window that retranslates itself on a language change, as Qt applications do.
class HostWindow : public QLabel
{
public:
    // Sets the text without counting a change, so the counter starts at 0.
    HostWindow() { retranslate(); }
    int language_changes = 0;

protected:
    // Qt sends LanguageChange to the windows when a translator is installed or removed, so the
    // count tells whether a call did either.
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++language_changes;
            retranslate();
        }
        QLabel::changeEvent(event);
    }

private:
    void retranslate() { setText(QCoreApplication::translate("HostWindow", "Open")); }
};

} // namespace

class Languages : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void frame_texts();
    void about_box();
    void picker_title();
    void accessibility_data();
    void accessibility();
    void pages_spoken();
    void pairs_stay_as_they_are();
    void host_translators_untouched();
    void texts_asked_from_one_buffer();
    void qt_texts_data();
    void qt_texts();
    void host_qt_catalogue_data();
    void host_qt_catalogue();

private:
    // One for all slots, so the dialog is opened many times in one process, and anything a call
    // left installed would reach the next.
    Extension extension;
};

// A row without a text expects QString(), which compares equal to an empty string.
void Languages::texts_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tool_tip");
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.tab << row.index
                                << (row.text.en ? row.text.shown() : QString())
                                << (row.tool_tip.en ? row.tool_tip.shown() : QString());
}

void Languages::texts()
{
    QFETCH(int, tab);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, tool_tip);
    // Compared after the dialog is gone: a failing QCOMPARE inside the callback would leave only
    // the callback, not the slot.
    QString shown_text, shown_tip;
    inspect_dialog(extension, cancel_text.shown(), [&](QWidget *dialog) {
        QWidget *widget = widget_at(dialog, tab, index);
        shown_text = widget ? widget_text(widget) : QStringLiteral("<missing>");
        shown_tip = widget ? widget->toolTip() : QStringLiteral("<missing>");
    });
    QCOMPARE(shown_text, text);
    QCOMPARE(shown_tip, tool_tip);
}

void Languages::frame_texts()
{
    QString title;
    QStringList tabs, buttons, tips, object_names;
    inspect_dialog(extension, cancel_text.shown(), [&](QWidget *dialog) {
        title = dialog->windowTitle();
        // Those the dialog gives, not the toolkit's inner widgets of the tab bar and spin boxes.
        for (auto widget : dialog->findChildren<QWidget *>()) {
            const QString name = widget->objectName();
            if (!name.isEmpty() && !name.startsWith("qt_") && !name.startsWith("Scroll"))
                object_names << name;
        }
        auto tab_widget = child<QTabWidget>(dialog, "tab");
        for (int tab = 0; tab < tab_widget->count(); ++tab)
            tabs << tab_widget->tabText(tab);
        for (const auto &button : dialog_buttons) {
            QWidget *widget = widget_at(dialog, -1, button.index);
            buttons << widget_text(widget);
            tips << widget->toolTip();
        }
    });
    QCOMPARE(title, window_title.shown());
    // Object names are the same in every language.
    object_names.sort();
    // Captions and Browse buttons are left without object names, so only the fields, spin boxes
    // and the tab widget are listed. Sorting makes the order of creation irrelevant.
    QCOMPARE(object_names, QStringList({"blob_path", "data_path", "rs_path", "rs_spin",
                                        "schema_path", "sort_path", "sort_spin", "tab"}));
    QCOMPARE(tabs, QStringList({tab_titles[0].shown(), tab_titles[1].shown()}));
    QStringList expected_buttons, expected_tips;
    for (const auto &button : dialog_buttons) {
        expected_buttons << button.text.shown();
        expected_tips << (button.tool_tip.en ? button.tool_tip.shown() : QString());
    }
    QCOMPARE(buttons, expected_buttons);
    QCOMPARE(tips, expected_tips);
}

void Languages::about_box()
{
    QString caption, text;
    inspect_dialog(extension, cancel_text.shown(), [&](QWidget *dialog) {
        // Waits for a message box, which opens on top of the setup dialog while that is itself
        // modal.
        when_modal([](QWidget *window) { return qobject_cast<QMessageBox *>(window); },
                   [&](QWidget *box) {
                       caption = box->windowTitle();
                       text = static_cast<QMessageBox *>(box)->text();
                       static_cast<QMessageBox *>(box)->accept();
                   });
        // Button 2 is Help. The call comes back once the handler has accepted the box, so both
        // texts are filled in by then.
        qobject_cast<QPushButton *>(widget_at(dialog, -1, 2))->click();
    });
    QCOMPARE(caption,
             Text({"Quillbay Setup", "Quillbay-Einrichtung", "Configuration Quillbay"}).shown());
    const Text first{"This program is part of Quillbay Tessara.",
                     "Dieses Programm ist Teil von Quillbay Tessara.",
                     "Ce programme fait partie de Quillbay Tessara."};
    const Text notice{"Copyright (C) Quillbay. All rights reserved.",
                      "Copyright (C) Quillbay. Alle Rechte vorbehalten.",
                      "Copyright (C) Quillbay. Tous droits réservés."};
    QCOMPARE(text, first.shown() + QLatin1Char('\n') + notice.shown());
}

void Languages::picker_title()
{
    QString title;
    inspect_dialog(extension, cancel_text.shown(), [&](QWidget *dialog) {
        when_modal(named(QStringLiteral("file")), [&](QWidget *picker) {
            title = picker->windowTitle();
            static_cast<QDialog *>(picker)->reject();
        });
        qobject_cast<QPushButton *>(widget_at(dialog, 0, 2))->click();
    });
    // The picker takes the setup dialog's title in place of Qt's own.
    QCOMPARE(title, window_title.shown());
}

// Builds three groups of rows: the spoken widgets, the captions and the dialog's buttons. A
// caption is a row whose name equals its English text and ends in a colon; that leaves out "schema
// Browse", and a field with no text too, since qstrcmp takes null as different.
void Languages::accessibility_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    for (const auto &widget : spoken) {
        // The description is looked up in rows, so a tool tip is written down once and checked
        // both as shown and as spoken.
        const Row *row = nullptr;
        for (const Row &candidate : rows)
            if (candidate.tab == widget.tab && candidate.index == widget.index)
                row = &candidate;
        QTest::addRow("tab %d widget %d", widget.tab, widget.index)
            << widget.tab << widget.index << widget.name.shown() << row->tool_tip.shown();
    }
    // Captions speak their own text; the dialog's buttons keep theirs.
    for (const Row &row : rows)
        if (qstrcmp(row.name, row.text.en) == 0 && row.name[qstrlen(row.name) - 1] == ':')
            QTest::addRow("caption %s", row.name)
                << row.tab << row.index << row.text.shown() << QString();
    for (const auto &button : dialog_buttons)
        QTest::addRow("button %s", button.text.en)
            << -1 << button.index << button.text.shown()
            << (button.description.en ? button.description.shown() : button.tool_tip.shown());
}

void Languages::accessibility()
{
    QFETCH(int, tab);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QString spoken_name, spoken_description;
    QStringList tab_names;
    inspect_dialog(extension, cancel_text.shown(), [&](QWidget *dialog) {
        QWidget *widget = widget_at(dialog, tab, index);
        spoken_name = accessible(widget, QAccessible::Name);
        spoken_description = accessible(widget, QAccessible::Description);
        auto bar = child<QTabWidget>(dialog, "tab")->tabBar();
        QAccessibleInterface *bar_face = QAccessible::queryAccessibleInterface(bar);
        // Without an interface the list stays empty and the comparison fails. The role is checked
        // because the tab bar's children include its scroll buttons.
        for (int i = 0; bar_face && i < bar_face->childCount(); ++i)
            if (bar_face->child(i)->role() == QAccessible::PageTab)
                tab_names << bar_face->child(i)->text(QAccessible::Name);
    });
    QCOMPARE(spoken_name, name);
    QCOMPARE(spoken_description, description);
    QCOMPARE(tab_names, QStringList({tab_titles[0].shown(), tab_titles[1].shown()}));
}

// A screen reader names each page for its tab, as it does the tab.
void Languages::pages_spoken()
{
    QStringList pages;
    inspect_dialog(extension, cancel_text.shown(), [&](QWidget *dialog) {
        auto tabs = child<QTabWidget>(dialog, "tab");
        for (int tab = 0; tab < tabs->count(); ++tab)
            pages << accessible(tabs->widget(tab), QAccessible::Name);
    });
    QCOMPARE(pages, QStringList({tab_titles[0].shown(), tab_titles[1].shown()}));
}

void Languages::pairs_stay_as_they_are()
{
    when_setup_shown([](QWidget *dialog) {
        // One step takes 63996 to 64000, so the test sees a value that went through the spin box
        // and came back without its translated suffix.
        child<QSpinBox>(dialog, "sort_spin")->stepUp();
        // OK reads the same in the three languages, so the literal serves here.
        click_button(dialog, QStringLiteral("OK"));
    });
    const Outcome outcome = call_extension(extension, {{"DSN", "sales"},
                                                       {"schema_path", "/srv/zet"},
                                                       {"data_path", "/srv/data"},
                                                       {"sort_path", "/tmp/s"},
                                                       {"rs_path", "/tmp/r"},
                                                       {"blob_path", "/tmp/b"},
                                                       {"sort_mem_size", "63996"},
                                                       {"rs_mem_size", "32000"}});
    QCOMPARE(outcome.result, 0);
    // Hides the global language of the same name. The order counts too, and the target entry
    // repeats both paths, each followed by a semicolon.
    const QList<QByteArray> expected{
        "SCHEMA_PATH=/srv/zet",       "DATA_PATH=/srv/data",
        "SORT_PATH=/tmp/s",           "RS_PATH=/tmp/r",
        "BLOB_PATH=/tmp/b",           "SORT_MEM_SIZE=64000",
        "RS_MEM_SIZE=32000",          "SQITARGET1=SCHEMA_PATH=/srv/zet;DATA_PATH=/srv/data;",
        "SQIDRIVER1=zetodbc_sqi.dll", "SQICOUNT=1"};
    QCOMPARE(outcome.pairs, expected);
}

void Languages::host_translators_untouched()
{
    QTranslator host_catalogue;
    QVERIFY(host_catalogue.load(QStringLiteral(HOST_CATALOGUE)));
    QVERIFY(QCoreApplication::installTranslator(&host_catalogue));
    // Made after the catalogue is installed, so that installation is not among the changes it
    // counts.
    HostWindow window;
    window.show();
    QCoreApplication::processEvents();
    const QString host_text = QStringLiteral("Öffnen");
    QCOMPARE(window.text(), host_text);

    QString host_during, window_during, ours_during;
    // The second call shows that the extension's catalogue is put in place again after the first
    // one took it away.
    for (int call = 0; call < 2; ++call) {
        when_setup_shown([&](QWidget *dialog) {
            // Delivers the pending language change events, so that the window has had its chance
            // to retranslate before its text is read.
            QCoreApplication::processEvents();
            host_during = QCoreApplication::translate("HostWindow", "Open");
            window_during = window.text();
            ours_during = QCoreApplication::translate("Setup", "Cancel");
            click_button(dialog, cancel_text.shown());
        });
        QCOMPARE(call_extension(extension, {}).result, 100);
        QCoreApplication::processEvents();
        QCOMPARE(host_during, host_text);
        QCOMPARE(window_during, host_text);
        // The extension's catalogue serves its call only, again on every call.
        QCOMPARE(ours_during, cancel_text.shown());
        // With no catalogue for the Setup context, translate() returns the source text, in German
        // and French runs as well.
        QCOMPARE(QCoreApplication::translate("Setup", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(window.text(), host_text);
    }
    // In English the extension installs nothing, so the host's windows hear of no change.
    if (expected == Language::en)
        QCOMPARE(window.language_changes, 0);
    // Still installed: only the host removes it.
    QVERIFY(QCoreApplication::removeTranslator(&host_catalogue));
    // Falls back to the source text, which shows that "Öffnen" came from the host's catalogue and
    // nowhere else.
    QCOMPARE(QCoreApplication::translate("HostWindow", "Open"), QStringLiteral("Open"));
}

// Texts are looked up by what they say: a buffer that held one text and now holds another gets
// the other's translation, as a host's code asking from a buffer of its own would.
void Languages::texts_asked_from_one_buffer()
{
    QString first, other_text, other_context;
    inspect_dialog(extension, cancel_text.shown(), [&](QWidget *) {
        // Writable arrays, so the address stays the same while the text changes; 16 bytes hold the
        // longest, "Nowhere", with its NUL.
        char context[16] = "Setup";
        char source[16] = "Cancel";
        first = QCoreApplication::translate(context, source);
        // A lookup that remembered the answer by address would still give Cancel's translation
        // here.
        std::strcpy(source, "Browse");
        other_text = QCoreApplication::translate(context, source);
        // No catalogue has this context, so the source text must come back even though "Browse" is
        // known under Setup.
        std::strcpy(context, "Nowhere");
        other_context = QCoreApplication::translate(context, source);
    });
    QCOMPARE(first, cancel_text.shown());
    QCOMPARE(other_text, browse_text.shown());
    QCOMPARE(other_context, QStringLiteral("Browse"));
}

void Languages::qt_texts_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    for (const auto &row : qt_texts_shown)
        QTest::newRow(row.what) << row.what << row.text.shown();
}

// In the dialog's language, from Qt's own catalogue, which the call takes away again.
void Languages::qt_texts()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    // The German file stands for the whole package, in each language's run.
    QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"),
             "no Qt catalogues (package qt6-translations-l10n)");
    QMap<QString, QString> shown;
    inspect_dialog(extension, cancel_text.shown(),
                   [&](QWidget *dialog) { shown = qt_texts_in(dialog); });
    QCOMPARE(shown.value(what, QStringLiteral("<missing>")), text);
    // A menu takes its texts when it is built, so a new one shows what is installed after the
    // call: English again.
    QLineEdit after;
    std::unique_ptr<QMenu> menu(after.createStandardContextMenu());
    QCOMPARE(menu->actions().first()->text().section(QLatin1Char('\t'), 0, 0),
             QStringLiteral("&Undo"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

void Languages::host_qt_catalogue_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("host_directory");
    // A host's own German catalogue of Qt, worded its own way ("Ordner:"), and Qt's French one.
    QTest::newRow("German, its own wording")
        << QStringLiteral(HOST_QT_CATALOGUE) << true << QStringLiteral("Ordner:");
    QTest::newRow("French, Qt's") << QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                         "/qtbase_fr.qm"
                                  << false << QStringLiteral("Dossier :");
}

// A host that installed a catalogue of Qt in the dialog's language keeps it in charge; one in
// another language gives way for the call only. Either stays installed.
void Languages::host_qt_catalogue()
{
    QFETCH(QString, file);
    QFETCH(bool, german);
    QFETCH(QString, host_directory);
    QTranslator host_qt;
    QVERIFY2(host_qt.load(file), qPrintable(file));
    QVERIFY(QCoreApplication::installTranslator(&host_qt));
    // In English the extension installs nothing, so the host's wording shows in either row. In a
    // German run the German row gives true and the French row false; in a French run it is the
    // other way round.
    const bool host_speaks_dialogs_language =
        expected == Language::en || (expected == Language::de) == german;
    const Text &directory = qt_texts_shown[1].text;
    // Guards the index above: a row moved in the table fails here and not with a puzzling text
    // later.
    QCOMPARE(directory.en, "Directory:");
    QMap<QString, QString> shown;
    inspect_dialog(extension, cancel_text.shown(),
                   [&](QWidget *dialog) { shown = qt_texts_in(dialog); });
    // Asked while the host's catalogue is still installed, to see that it is in charge again.
    const QString after = QCoreApplication::translate("QFileDialog", "Directory:");
    // Removed before the comparisons, since a failing one leaves the slot at once.
    const bool removed = QCoreApplication::removeTranslator(&host_qt);
    QCOMPARE(shown.value(QStringLiteral("directory")),
             host_speaks_dialogs_language ? host_directory : directory.shown());
    QCOMPARE(after, host_directory);
    QVERIFY(removed);
}

int main(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc);
    std::vector<QByteArray> codes;
    for (const auto &language : language_codes)
        codes.push_back(language.code);
    // The language has to come off the list, or Qt Test would take it for the name of a test
    // function.
    const QByteArray code = take_language(arguments, codes, "en");
    for (const auto &language : language_codes)
        if (code == language.code)
            expected = language.language;
    // Counted before the closing null is added, so arguments[count] is null, as argv[argc] is.
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    // Keeps a reference to count and takes Qt's own options out of the array, so both must outlive
    // it and qExec sees what is left.
    QApplication application(count, arguments.data());
    Languages test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_languages.moc"
