// Every caption, button text, tab title and spin box number shows whole in each language at the
// desktop's usual font and at larger ones, and whatever grew for them grew together.
//
//   tst_caption_fit en|de|fr [QTest options]
//
// The language is a process's: the extension reads the user's language once. CTest runs the
// program once for each, with an environment that asks for it; each run takes its rows of the
// table.
#include "support/extension_host.h"
#include "support/language_argument.h"
#include "support/modal_driver.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <utility>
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

// The part of the widget drawn that the text covers: where its picture with the text differs
// from its picture without.
QRect ink(QWidget *drawn, const std::function<void(bool)> &show_text)
{
    show_text(false);
    const QImage without = drawn->grab().toImage();
    show_text(true);
    const QImage with = drawn->grab().toImage();
    QRect covered;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                covered |= QRect(x, y, 1, 1);
    return covered;
}

// The size of the text as drawn in the widget and as drawn in the widget made three times as
// wide and twice as tall, where nothing cuts it: the two differ where the text is cut. The
// widget's own size is put back.
std::pair<QSize, QSize> drawn_and_whole(QWidget *widget, QWidget *drawn,
                                        const std::function<void(bool)> &show_text)
{
    const QSize size = widget->size();
    const QSize shown = ink(drawn, show_text).size();
    widget->resize(size.width() * 3, size.height() * 2);
    const QSize whole = ink(drawn, show_text).size();
    widget->resize(size);
    return {shown, whole};
}

// The size the style asks of a button for its text (its frame and padding around the text)
// and the room it draws the text in. The text itself is left out of the option, so that the
// style's smallest button, a look and not room for the text, does not count.
std::pair<QSize, QSize> button_sizes(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QStyle *style = button->style();
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    return {style->sizeFromContents(QStyle::CT_PushButton, &option, text, button),
            style->subElementRect(QStyle::SE_PushButtonContents, &option, button).size()};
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

void caption_faults(QLabel *label, QStringList &found)
{
    const QString text = label->text();
    const QSize needs = text_size(label, text);
    if (!holds(label->contentsRect().size(), needs))
        found << too_small("caption", text, needs, label->contentsRect().size());
    // A caption reaches its field: what a layout would put between the two stays free.
    const int spacing = label->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const QSize wants = label->sizeHint() + QSize(spacing >= 0 ? spacing : 6, 0);
    if (!holds(label->size(), wants))
        found << too_small("caption and spacing", text, wants, label->size());
    const auto [drawn, whole] =
        drawn_and_whole(label, label, [&](bool on) { label->setText(on ? text : QString()); });
    if (drawn != whole)
        found << too_small("caption as drawn", text, whole, drawn);
}

void button_faults(QPushButton *button, QStringList &found)
{
    const QString text = button->text();
    const auto [wants, room] = button_sizes(button);
    const QSize needs(wants.width(), text_size(button, text).height());
    const QSize has(button->width(), room.height());
    if (!holds(has, needs))
        found << too_small("button", text, needs, has);
    const auto [drawn, whole] =
        drawn_and_whole(button, button, [&](bool on) { button->setText(on ? text : QString()); });
    if (drawn != whole)
        found << too_small("button as drawn", text, whole, drawn);
}

// A spin box's widest numbers with their unit, in the field beside its arrows less the room
// Qt's line edit keeps on either side of its text, and drawn whole there.
void spin_faults(QSpinBox *spin, QStringList &found)
{
    const int kept = spin->value();
    QLineEdit *field = spin->findChild<QLineEdit *>();
    for (int value : {spin->minimum(), spin->maximum()}) {
        spin->setValue(value);
        const QString text = spin->text();
        const int needs = text_size(field, text).width();
        const int has = field->contentsRect().width() - 2 * 2;
        if (needs > has)
            found << too_small("spin box", text, {needs, 0}, {has, 0});
        const auto [drawn, whole] =
            drawn_and_whole(spin, field, [&](bool on) { field->setText(on ? text : QString()); });
        if (drawn != whole)
            found << too_small("spin box as drawn", text, whole, drawn);
    }
    spin->setValue(kept);
}

// What of the dialog does not show whole or does not fit beside its neighbours, one line each.
QStringList faults(QWidget *dialog)
{
    QStringList found;
    auto tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tab"));
    const auto labels = dialog->findChildren<QLabel *>();
    if (labels.size() != 7)
        found << QStringLiteral("%1 captions, not 7").arg(labels.size());
    // A page lays out its widgets (a spin box its text field) when it shows, as the user turns
    // to it: each widget is looked at while it shows.
    QSet<QWidget *> seen;
    for (int tab = tabs->count() - 1; tab >= 0; --tab) {
        tabs->setCurrentIndex(tab);
        for (auto widget : dialog->findChildren<QWidget *>()) {
            if (!widget->isVisible() || seen.contains(widget))
                continue;
            seen << widget;
            if (auto label = qobject_cast<QLabel *>(widget))
                caption_faults(label, found);
            else if (auto button = qobject_cast<QPushButton *>(widget))
                button_faults(button, found);
            else if (auto spin = qobject_cast<QSpinBox *>(widget))
                spin_faults(spin, found);
        }
    }
    for (auto widget : dialog->findChildren<QWidget *>()) {
        const bool has_text = qobject_cast<QLabel *>(widget) ||
                              qobject_cast<QPushButton *>(widget) ||
                              qobject_cast<QSpinBox *>(widget);
        if (has_text && !seen.contains(widget))
            found << QStringLiteral("a %1 never shows").arg(widget->metaObject()->className());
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
    std::vector<QByteArray> languages;
    for (const auto &language : titles)
        languages.push_back(language.language);
    run_language = take_language(arguments, languages, "en");
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    QApplication application(count, arguments.data());
    CaptionFit test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_caption_fit.moc"
