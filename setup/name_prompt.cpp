#include "name_prompt.h"

#include "platform/border_text.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sqlext.h>

namespace setup {

std::optional<std::string> ask_data_source_name(const std::string &initial,
                                                const NameRefusal &refusal)
{
    // Placed by fixed geometry, as the setup dialog is.
    QDialog prompt;
    prompt.setObjectName(QStringLiteral("name_prompt"));
    prompt.setWindowTitle(QStringLiteral("New Quillbay ZET Data Source"));
    prompt.setFixedSize(380, 130);

    auto *caption = new QLabel(QStringLiteral("Data Source Name:"), &prompt);
    caption->setGeometry(12, 16, 130, 24);
    auto *name = new QLineEdit(platform::read_border_text(initial.c_str()).text, &prompt);
    name->setObjectName(QStringLiteral("dsn_name"));
    name->setGeometry(146, 16, 222, 24);
    name->setMaxLength(SQL_MAX_DSN_LENGTH);
    name->setToolTip(QStringLiteral("The name programs connect to this data source by"));
    caption->setBuddy(name);
    auto *message = new QLabel(&prompt);
    message->setObjectName(QStringLiteral("refusal"));
    message->setGeometry(12, 46, 356, 40);
    message->setWordWrap(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), &prompt);
    ok->setGeometry(186, 94, 88, 26);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &prompt);
    cancel->setGeometry(280, 94, 88, 26);

    std::string chosen;
    QObject::connect(cancel, &QPushButton::clicked, &prompt, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &prompt, [&] {
        chosen = platform::to_border_text(name->text()).toStdString();
        if (const char *why = refusal(chosen)) {
            message->setText(QString::fromUtf8(why));
            name->setFocus();
            name->selectAll();
            return;
        }
        prompt.accept();
    });
    name->setFocus();
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen;
}

} // namespace setup
