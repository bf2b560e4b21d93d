// Every caption, button text, tab title and spin box number shows whole in each language at the
// desktop's usual font and at larger ones, and whatever grew for them grew together.
//
//   tst_caption_fit en|de|fr [QTest options]
//
// The language is a process's: the extension reads the user's language once. CTest runs the
// program once for each, with an environment that asks for it; each run takes its rows of the
// table.
#include "support/extension_host.h"
#include "support/modal_driver.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstring>
#include <vector>

namespace {

// The language this run's environment asks for.
QByteArray run_language = "en";

// The window title in each language, which tells that the run speaks the language of its rows.
const struct
{
    const char *language;
    const char *title;
} titles[] = {{"en", "Quillbay DSN Setup"},
              {"de", "Quillbay-DSN-Einrichtung"},
              {"fr", "Configuration du DSN Quillbay"}};

QString too_small(const QString &what, const QString &text, QSize needs, QSize has)
{
    return QStringLiteral("%1 \"%2\" needs %3x%4 px, has %5x%6")
        .arg(what, text)
        .arg(needs.width())
        .arg(needs.height())
        .arg(has.width())
        .arg(has.height());
}

// The size one line of text takes in the widget's font.
QSize text_size(const QWidget *widget, const QString &text)
{
    return {widget->fontMetrics().horizontalAdvance(text), widget->fontMetrics().height()};
}

bool holds(QSize room, QSize text)
{
    return text.width() <= room.width() && text.height() <= room.height();
}

// The room a push button gives its text: its box less the frame the style draws.
QRect button_text_room(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// The width a push button's text takes with the padding the style keeps beside it, as the style
// sizes a button for its text: a text that reaches the frame shows whole and yet looks cut.
int padded_button_text_width(const QPushButton *button)
{
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
           button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
}

// The widgets the dialog places itself, each with its siblings: the dialog's buttons and tab
// widget, each group box on its page, and each group box's rows.
QList<QWidgetList> placed_sibling_groups(QWidget *dialog)
{
    QList<QWidgetList> groups{
        dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)};
    for (auto box : dialog->findChildren<QGroupBox *>()) {
        groups << QWidgetList{box};
        groups << box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }
    return groups;
}

// What of the dialog does not show whole or does not fit beside its neighbours, one line each.
QStringList faults(QWidget *dialog)
{
    QStringList found;
    auto tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tab"));
    // A page lays out its widgets (a spin box its text field) when it first shows, as the user
    // turns to it.
    for (int tab = tabs->count() - 1; tab >= 0; --tab)
        tabs->setCurrentIndex(tab);

    const auto labels = dialog->findChildren<QLabel *>();
    if (labels.size() != 7)
        found << QStringLiteral("%1 captions, not 7").arg(labels.size());
    for (auto label : labels) {
        const QSize needs = text_size(label, label->text());
        if (!holds(label->contentsRect().size(), needs))
            found << too_small("caption", label->text(), needs, label->contentsRect().size());
    }
    for (auto button : dialog->findChildren<QPushButton *>()) {
        const QSize needs(padded_button_text_width(button),
                          text_size(button, button->text()).height());
        const QSize has = button_text_room(button).size();
        if (!holds(has, needs))
            found << too_small("button", button->text(), needs, has);
    }
    const QTabBar *bar = tabs->tabBar();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // The text and the room the style keeps around it.
        const QSize text = text_size(bar, tabs->tabText(tab));
        const QSize needs(text.width() +
                              bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar),
                          text.height());
        const QRect has = bar->tabRect(tab);
        if (!holds(has.size(), needs) || !bar->rect().contains(has) || has.right() >= tabs->width())
            found << too_small("tab", tabs->tabText(tab), needs, has.size());
    }
    // A spin box's widest numbers with its unit, in the field beside its arrows, less the room
    // Qt's line edit keeps on either side of its text.
    for (auto spin : dialog->findChildren<QSpinBox *>()) {
        const int kept = spin->value();
        const QLineEdit *field = spin->findChild<QLineEdit *>();
        for (int value : {spin->minimum(), spin->maximum()}) {
            spin->setValue(value);
            const int needs = text_size(field, spin->text()).width();
            const int has = field->contentsRect().width() - 2 * 2;
            if (needs > has)
                found << too_small("spin box", spin->text(), {needs, 0}, {has, 0});
        }
        spin->setValue(kept);
    }

    // Whatever grew, grew together: each box inside its parent, none over its neighbours, and
    // the dialog in its own proportions.
    for (const QWidgetList &siblings : placed_sibling_groups(dialog)) {
        for (auto widget : siblings) {
            if (!widget->parentWidget()->rect().contains(widget->geometry()))
                found << QStringLiteral("%1 outside its parent")
                             .arg(widget->metaObject()->className());
            for (auto other : siblings) {
                if (other != widget && widget->geometry().intersects(other->geometry()))
                    found << QStringLiteral("%1 over a %2")
                                 .arg(widget->metaObject()->className(),
                                      other->metaObject()->className());
            }
        }
    }
    if (dialog->minimumSize() != dialog->maximumSize())
        found << QStringLiteral("the dialog can be resized");
    if (dialog->width() < 580 || qAbs(dialog->width() / 580.0 - dialog->height() / 310.0) >= 0.01)
        found << QStringLiteral("the dialog is %1x%2, not 580x310 or larger in its proportions")
                     .arg(dialog->width())
                     .arg(dialog->height());
    return found;
}

} // namespace

class CaptionFit : public QObject
{
    Q_OBJECT

private slots:
    void texts_show_whole_data();
    void texts_show_whole();

private:
    Extension extension;
};

void CaptionFit::texts_show_whole_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("points");
    // 9 pt is the desktop's usual size, the one the dialog is placed for.
    for (const auto &language : titles) {
        if (run_language != language.language)
            continue;
        for (double points : {9.0, 10.0, 11.0, 14.0})
            QTest::addRow("%s %g pt", language.language, points)
                << QString::fromUtf8(language.title) << points;
    }
}

void CaptionFit::texts_show_whole()
{
    QFETCH(QString, title);
    QFETCH(double, points);
    const QFont usual = QApplication::font();
    QFont font = usual;
    font.setPointSizeF(points);
    QApplication::setFont(font);
    QStringList found;
    QString shown_title;
    when_setup_shown([&](QWidget *dialog) {
        shown_title = dialog->windowTitle();
        found = faults(dialog);
        dialog->close();
    });
    call_extension(extension, {});
    QApplication::setFont(usual);
    QCOMPARE(shown_title, title);
    QVERIFY2(found.isEmpty(), qPrintable(QLatin1Char('\n') + found.join(QLatin1Char('\n'))));
}

int main(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc);
    if (argc > 1 && std::strlen(argv[1]) == 2 && std::strchr("edf", argv[1][0])) {
        run_language = argv[1];
        arguments.erase(arguments.begin() + 1);
    }
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    QApplication application(count, arguments.data());
    CaptionFit test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_caption_fit.moc"
