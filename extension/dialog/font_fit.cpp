#include "font_fit.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QHashFunctions>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// How much a box of size must grow for content that needs needed, when margin of the box is
// taken by its frame and the rest holds the text. A grown box's edges are rounded each to the
// nearest pixel, which can take one from its width or height: that pixel is asked for too.
double growth(QSize needed, QSize size, QSize margin)
{
    const double wide = double(needed.width() + margin.width() + 1) / std::max(1, size.width());
    const double tall = double(needed.height() + margin.height() + 1) / std::max(1, size.height());
    return std::max(wide, tall);
}

QSize text_size(const QWidget *widget, const QString &text)
{
    const QFontMetrics metrics = widget->fontMetrics();
    return {metrics.horizontalAdvance(text), metrics.height()};
}

// A caption reaches its field; the room it leaves there is what a layout would put between
// the two.
QSize caption_margin(const QLabel *label)
{
    const int spacing = label->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    return {spacing >= 0 ? spacing : 6, 0};
}

// The part of a button's box that its frame takes, as the style draws it.
QSize button_margin(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // Beside the text the style keeps its padding, as it does when it sizes a button for it.
    const int padding = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return button->size() - contents.size() + QSize(padding, 0);
}

// A spin box shows its number as the toolkit writes it in the spin box's locale.
QString shown_number(const QSpinBox *spin, int value)
{
    QString number = spin->locale().toString(value);
    if (!spin->isGroupSeparatorShown())
        number.remove(spin->locale().groupSeparator());
    return spin->prefix() + number + spin->suffix();
}

// How much a spin box must grow to show its widest number whole beside its arrows. Only the
// width counts: its field is as tall as a line edit's, which the buttons' rows already match.
double spin_growth(const QSpinBox *spin)
{
    // What Qt's line edit keeps clear on either side of its text.
    constexpr int text_margins = 2 * 2;
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.rect = spin->rect();
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                         QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                      QStyle::SC_SpinBoxEditField, spin);
    const QFontMetrics metrics = spin->fontMetrics();
    const int widest = std::max(metrics.horizontalAdvance(shown_number(spin, spin->minimum())),
                                metrics.horizontalAdvance(shown_number(spin, spin->maximum())));
    const int margin = spin->width() - field.width() + text_margins;
    return double(widest + margin) / std::max(1, spin->width());
}

double measured_scale(const QList<QWidget *> &placed)
{
    double scale = 1.0;
    for (const QWidget *widget : placed) {
        if (auto label = qobject_cast<const QLabel *>(widget)) {
            scale = std::max(scale, growth(text_size(label, label->text()), label->size(),
                                           caption_margin(label)));
        } else if (auto button = qobject_cast<const QPushButton *>(widget)) {
            scale = std::max(scale, growth(text_size(button, button->text()), button->size(),
                                           button_margin(button)));
        } else if (auto spin = qobject_cast<const QSpinBox *>(widget)) {
            scale = std::max(scale, spin_growth(spin));
        }
    }
    return scale;
}

// What of a font decides the size of its texts, read field by field: QFont::key() would format
// them all into a string first, which took most of this signature's time.
size_t metrics_signature(const QFont &font)
{
    return qHashMulti(0, font.family(), font.families(), font.styleName(), font.pointSizeF(),
                      font.pixelSize(), int(font.weight()), int(font.style()), font.stretch(),
                      int(font.styleHint()), int(font.styleStrategy()), font.fixedPitch(),
                      int(font.hintingPreference()), int(font.letterSpacingType()),
                      font.letterSpacing(), font.wordSpacing(), int(font.capitalization()),
                      font.kerning());
}

// What measured_scale reads that can change while the process runs, in one number: each
// measured widget's font and style, the spin boxes' locale and the screen's resolution. The
// texts and boxes are the dialog's own constants. A font's fields and a style's name are hashed
// once for each distinct one; the widgets of one dialog mostly share them.
size_t fit_signature(const QList<QWidget *> &placed)
{
    QList<QFont> fonts;
    QList<const QStyle *> styles;
    size_t signature = 0;
    const auto add = [&signature](const auto &value) { signature = qHashMulti(signature, value); };
    for (const QWidget *widget : placed) {
        const auto spin = qobject_cast<const QSpinBox *>(widget);
        if (!spin && !qobject_cast<const QLabel *>(widget) &&
            !qobject_cast<const QPushButton *>(widget))
            continue;
        qsizetype font = fonts.indexOf(widget->font());
        if (font < 0) {
            font = fonts.size();
            fonts << widget->font();
            add(metrics_signature(widget->font()));
        }
        qsizetype style = styles.indexOf(widget->style());
        if (style < 0) {
            style = styles.size();
            styles << widget->style();
            add(widget->style()->name());
            add(quintptr(widget->style()->metaObject()));
        }
        add(font), add(style);
        if (spin)
            add(spin->locale().name());
    }
    // One window's widgets are all on its screen.
    if (!placed.isEmpty())
        add(placed.first()->logicalDpiY());
    return signature;
}

int scaled(int edge, double scale)
{
    return int(std::lround(edge * scale));
}

} // namespace

QList<QWidget *> placed_widgets(QWidget *dialog)
{
    QList<QWidget *> placed =
        dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto box : dialog->findChildren<QGroupBox *>()) {
        placed << box;
        placed << box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }
    return placed;
}

double font_fit_scale(const QList<QWidget *> &placed)
{
    for (const QWidget *widget : placed)
        widget->ensurePolished();
    // Shaping the texts takes longer than building the dialog, and a host shows the same dialog
    // in the same fonts call after call: each outcome is measured once per process.
    static QHash<size_t, double> known;
    const size_t signature = fit_signature(placed);
    if (const auto found = known.constFind(signature); found != known.constEnd())
        return *found;
    // A host that changes fonts call after call must not make this grow without end.
    if (known.size() >= 64)
        known.clear();
    const double scale = measured_scale(placed);
    known.insert(signature, scale);
    return scale;
}

void scale_geometry(QWidget *dialog, const QList<QWidget *> &placed, double scale)
{
    for (QWidget *widget : placed) {
        const QRect box = widget->geometry();
        const int left = scaled(box.x(), scale);
        const int top = scaled(box.y(), scale);
        widget->setGeometry(left, top, scaled(box.x() + box.width(), scale) - left,
                            scaled(box.y() + box.height(), scale) - top);
    }
    dialog->setFixedSize(scaled(dialog->width(), scale), scaled(dialog->height(), scale));
}
