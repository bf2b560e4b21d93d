#include "name_prompt.h"

#include "border_text/border_text.h"
#include "toolkit/call_translator.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace driver_setup {

namespace {

// The prompt's catalogues, built into this library (the extension's hold only the dialog's
// texts); chosen for the user's languages by the dialog's own rule.
constexpr char prompt_catalogues[] = ":/qbzetsetup/translations";

QString explained(const NameVerdict &verdict)
{
    switch (verdict.reason) {
    case NameVerdict::acceptable:
        return {};
    case NameVerdict::empty:
        return QCoreApplication::translate("NamePrompt", "Enter a name for the data source.");
    case NameVerdict::too_long:
        return QCoreApplication::translate(
                   "NamePrompt",
                   "This name takes %1 bytes; the ODBC installer takes at most %2 (a letter "
                   "such as ä takes two).")
            .arg(verdict.bytes)
            .arg(verdict.longest);
    case NameVerdict::refused_character:
        return QCoreApplication::translate(
            "NamePrompt", "The ODBC installer takes no name with any of []{}(),;?*=!@\\ in it.");
    case NameVerdict::reserved:
        return QCoreApplication::translate(
            "NamePrompt", "The ODBC installers keep this name for a section of their own.");
    case NameVerdict::blank_at_end:
        return QCoreApplication::translate(
            "NamePrompt", "A name cannot begin or end with a blank: odbc.ini would drop it.");
    case NameVerdict::line_break:
        return QCoreApplication::translate("NamePrompt", "A name cannot hold a line break.");
    case NameVerdict::taken:
        return QCoreApplication::translate("NamePrompt",
                                           "A data source of this name exists already.");
    }
    return {};
}

} // namespace

std::optional<std::string> ask_data_source_name(const std::string &initial, const NameJudge &judge)
{
    // Installed for the prompt's life only, with Qt's own for the field's context menu.
    const CallTranslator translator(QString::fromLatin1(prompt_catalogues));
    // Placed by fixed geometry, as the setup dialog is; the message takes three lines.
    QDialog prompt;
    prompt.setObjectName(QStringLiteral("name_prompt"));
    prompt.setWindowTitle(
        QCoreApplication::translate("NamePrompt", "New Quillbay ZET Data Source"));
    prompt.setFixedSize(380, 144);

    auto *caption =
        new QLabel(QCoreApplication::translate("NamePrompt", "Data Source Name:"), &prompt);
    // As wide as the caption in the user's language and font, the field taking the rest.
    const int caption_width =
        std::max(130, caption->fontMetrics().horizontalAdvance(caption->text()) + 6);
    caption->setGeometry(12, 16, caption_width, 24);
    // As given: a name cut to fit would be another data source's.
    auto *name = new QLineEdit(border_text::read_border_text(initial.c_str()).text, &prompt);
    name->setObjectName(QStringLiteral("dsn_name"));
    name->setGeometry(16 + caption_width, 16, 352 - caption_width, 24);
    name->setToolTip(QCoreApplication::translate(
        "NamePrompt", "The name programs connect to this data source by"));
    caption->setBuddy(name);
    auto *message = new QLabel(&prompt);
    message->setObjectName(QStringLiteral("refusal"));
    message->setGeometry(12, 46, 356, 56);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *ok = new QPushButton(QCoreApplication::translate("NamePrompt", "OK"), &prompt);
    ok->setGeometry(186, 108, 88, 26);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QCoreApplication::translate("NamePrompt", "Cancel"), &prompt);
    cancel->setGeometry(280, 108, 88, 26);

    const auto chosen = [&] { return border_text::to_border_text(name->text()).toStdString(); };
    // An empty field is not yet a mistake: its message waits for OK.
    const auto show_verdict = [&] {
        const NameVerdict verdict = judge(chosen());
        message->setText(verdict.reason == NameVerdict::empty ? QString() : explained(verdict));
    };
    QObject::connect(name, &QLineEdit::textChanged, &prompt, show_verdict);
    QObject::connect(cancel, &QPushButton::clicked, &prompt, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &prompt, [&] {
        const NameVerdict verdict = judge(chosen());
        if (verdict.reason != NameVerdict::acceptable) {
            message->setText(explained(verdict));
            name->setFocus();
            name->selectAll();
            return;
        }
        prompt.accept();
    });
    show_verdict();
    name->setFocus();
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen();
}

} // namespace driver_setup
