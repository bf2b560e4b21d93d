// Every caption, button text, tab title and spin box text shows whole in the language of the
// environment, at the default font and at larger ones: text measured against its box.
#include "support/extension_host.h"
#include "support/modal_driver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class CaptionFit : public QObject
{
    Q_OBJECT

private slots:
    void texts_show_whole_data();
    void texts_show_whole();

private:
    Extension extension;
};

namespace {

QString too_narrow(const QString &what, const QString &text, int needs, int has)
{
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(what, text).arg(needs).arg(has);
}

// What of the dialog does not show whole, one line each.
QStringList cut_texts(QWidget *dialog)
{
    QStringList cut;
    // A page lays out its widgets (a spin box its text field) when it first shows, as the user
    // turns to it.
    auto tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tab"));
    for (int tab = tabs->count() - 1; tab >= 0; --tab)
        tabs->setCurrentIndex(tab);
    for (auto label : dialog->findChildren<QLabel *>()) {
        const int needs = label->fontMetrics().horizontalAdvance(label->text());
        const int has = label->contentsRect().width();
        if (!label->text().isEmpty() && needs > has)
            cut << too_narrow(QStringLiteral("caption"), label->text(), needs, has);
    }
    for (auto button : dialog->findChildren<QPushButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const int has =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        const int needs = button->fontMetrics().horizontalAdvance(button->text());
        if (needs > has)
            cut << too_narrow(QStringLiteral("button"), button->text(), needs, has);
    }
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QTabBar *bar = tabs->tabBar();
        // The text and the room the style keeps around it.
        const int needs = bar->fontMetrics().horizontalAdvance(tabs->tabText(tab)) +
                          bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        const QRect has = bar->tabRect(tab);
        if (needs > has.width() || has.right() >= tabs->width())
            cut << too_narrow(QStringLiteral("tab"), tabs->tabText(tab), needs, has.width());
    }
    // A spin box at its largest value, with its unit.
    for (auto spin : dialog->findChildren<QSpinBox *>()) {
        const int kept = spin->value();
        spin->setValue(spin->maximum());
        const QLineEdit *edit = spin->findChild<QLineEdit *>();
        const int needs = edit->fontMetrics().horizontalAdvance(spin->text());
        // QLineEdit keeps two pixels free on each side of its text.
        const int has = edit->contentsRect().width() - 4;
        if (needs > has)
            cut << too_narrow(QStringLiteral("spin box"), spin->text(), needs, has);
        spin->setValue(kept);
    }
    return cut;
}

} // namespace

void CaptionFit::texts_show_whole_data()
{
    QTest::addColumn<int>("point_size");
    QTest::newRow("default font") << 0;
    QTest::newRow("10 pt") << 10;
    QTest::newRow("11 pt") << 11;
}

void CaptionFit::texts_show_whole()
{
    QFETCH(int, point_size);
    const QFont default_font = QApplication::font();
    if (point_size > 0) {
        QFont font = default_font;
        font.setPointSize(point_size);
        QApplication::setFont(font);
    }
    QStringList cut;
    QString font_used;
    when_setup_shown([&](QWidget *dialog) {
        font_used = dialog->font().toString();
        cut = cut_texts(dialog);
        dialog->close();
    });
    call_extension(extension, {});
    QApplication::setFont(default_font);
    qInfo("font %s", qPrintable(font_used));
    QVERIFY2(cut.isEmpty(), qPrintable(QLatin1Char('\n') + cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(CaptionFit)
#include "tst_caption_fit.moc"
