#include "setup.h"

#include "border_field.h"
#include "font_fit.h"
#include "settings/settings_table.h"
#include "spoken_caption.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDevice>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

namespace {

QPushButton *new_button(QWidget *parent, const QString &text, int x, const QString &tool_tip)
{
    auto button = new QPushButton(text, parent);
    button->setGeometry(x, 275, 70, 25);
    if (!tool_tip.isEmpty())
        button->setToolTip(tool_tip);
    return button;
}

// Qt's Wayland client crashes drawing the text cursor of a focused line edit on a compositor
// that offers no seat, and so no keyboard; there nobody can type, so no field needs the focus.
bool keyboard_possible()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    const auto devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(), [](const QInputDevice *device) {
        return device->type() == QInputDevice::DeviceType::Keyboard;
    });
}

} // namespace

Setup::Setup(QWidget *parent, const char *name) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setModal(true);
    setWindowTitle(tr("Quillbay DSN Setup"));
    setFixedHeight(310);
    setFixedWidth(580);
    // The widgets keep their places, so the window's size is fixed on every platform: on
    // Windows a thick (resizing) frame would let a window manager, Wine's too, shrink or
    // stretch it regardless.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    ok_button = new_button(this, tr("OK"), 330, tr("Save changes and finish"));
    cancel_button = new_button(this, tr("Cancel"), 410, tr("Exit without saving changes"));
    help_button = new_button(this, tr("Help"), 490, QString());
    // It opens the About box, not a manual, which its text alone does not tell.
    help_button->setAccessibleDescription(tr("Show information about this program"));

    tab_widget = new QTabWidget(this);
    tab_widget->setObjectName(QStringLiteral("tab"));
    tab_widget->setGeometry(10, 10, 560, 250);

    build_storage_tab();
    build_config_tab();
    fit_to_font();
    // What the user types as the dialog opens goes into the first field, not onto OK; the Tab
    // order from there is the toolkit's: the rows, then the buttons, then the tab bar.
    if (keyboard_possible())
        fields_.front().path->setFocus();

    connect(cancel_button, &QPushButton::clicked, this, &Setup::reject);
    connect(help_button, &QPushButton::clicked, this, &Setup::about);
    // Ok() hands the settings over before accept() closes the dialog.
    connect(ok_button, &QPushButton::clicked, this, &Setup::Ok);
    connect(ok_button, &QPushButton::clicked, this, &Setup::accept);
}

// The boxes are placed for the desktop's usual font; a larger one makes them all grow by the
// factor that its captions and button texts need.
void Setup::fit_to_font()
{
    // Top down, as showing would polish it, so that each widget is polished once.
    ensurePolished();
    const QList<QWidget *> placed = placed_widgets(this);
    const double scale = font_fit_scale(placed);
    if (scale > 1.0)
        scale_geometry(this, placed, scale);
}

void Setup::add_tab(const QString &title, const Columns &columns,
                    std::initializer_list<ShownSetting> rows)
{
    auto page = new QFrame;
    // An empty title, given as such: the frame only groups the rows, which the tab's title
    // names already, and a reader should not take the missing title for a forgotten one.
    auto box = new QGroupBox(QString(""), page);
    box->setGeometry(10, 10, 530, 190);
    int y = 30;
    for (const ShownSetting &shown : rows) {
        const std::size_t row = settings::row_of_field(shown.field_name);
        Q_ASSERT(row < settings::setting_count);
        const settings::Setting &setting = settings::all_settings[row];
        if (setting.kind == settings::Kind::path)
            fields_[row].path = add_path_row(box, columns, shown, setting, y);
        else
            fields_[row].number = add_number_row(box, columns, shown, setting, y);
        y += 30;
    }
    tab_widget->addTab(page, title);
    // A screen reader names the page, not only its tab.
    page->setAccessibleName(title);
}

QLineEdit *Setup::add_path_row(QGroupBox *box, const Columns &columns, const ShownSetting &shown,
                               const settings::Setting &setting, int y)
{
    auto field = new QLineEdit(box);
    field->setObjectName(QString::fromLatin1(setting.field_name));
    field->setGeometry(columns.field_x, y, 250, 20);
    // No toolkit limit besides: it counts UTF-16 units and would cut inside what shows as one
    // character.
    BorderField::attach(field, settings::path_max_bytes);
    field->setToolTip(tr(shown.tool_tip));
    const QString caption = tr(shown.caption);
    field->setAccessibleName(spoken_caption(caption));
    // No description of its own, here or for the Browse button and the spin boxes: Qt's
    // accessible widgets give the tool tip where none is set, and each setting costs an
    // accessibility event before the dialog shows.

    auto label = new QLabel(caption, box);
    label->setGeometry(30, y, columns.caption_width, 20);

    auto browse = new QPushButton(tr("Browse"), box);
    browse->setGeometry(columns.browse_x, y, 70, 20);
    browse->setToolTip(tr("Search for a directory"));
    // Return in the row's field is the dialog's OK, not this row's picker.
    browse->setAutoDefault(false);
    // The Browse buttons share one text: the name says which row each one fills.
    //: Accessible name of a Browse button; %1 is its row's caption without the colon
    browse->setAccessibleName(tr("Browse for %1").arg(spoken_caption(caption)));
    connect(browse, &QPushButton::clicked, this, shown.pick);
    return field;
}

QSpinBox *Setup::add_number_row(QGroupBox *box, const Columns &columns, const ShownSetting &shown,
                                const settings::Setting &setting, int y)
{
    auto spin = new QSpinBox(box);
    spin->setRange(setting.range.minimum, setting.range.maximum);
    spin->setSingleStep(setting.step);
    spin->setObjectName(QString::fromLatin1(setting.field_name));
    spin->setGeometry(columns.field_x, y, 100, 20);
    spin->setSuffix(tr(shown.unit));
    spin->setToolTip(tr(shown.tool_tip));
    const QString caption = tr(shown.caption);
    spin->setAccessibleName(spoken_caption(caption));

    auto label = new QLabel(caption, box);
    label->setGeometry(30, y, columns.caption_width, 20);
    return spin;
}
