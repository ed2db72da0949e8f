#include "widgets/qt_prompt.h"

#include <QMessageBox>

namespace kav {

void QtPrompt::info(const QString& text)
{
    QMessageBox::information(parent_, QStringLiteral("系统提示"), text);
}

void QtPrompt::warn(const QString& text)
{
    QMessageBox::warning(parent_, QStringLiteral("系统提示"), text);
}

bool QtPrompt::ask(const QString& text)
{
    return QMessageBox::question(parent_, QStringLiteral("信息提醒"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

Prompt::Answer QtPrompt::askYesNoCancel(const QString& text)
{
    const auto r = QMessageBox::question(parent_, QStringLiteral("信息提醒"), text,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         QMessageBox::Cancel);
    if (r == QMessageBox::Yes)
        return Answer::Yes;
    if (r == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}

}  // namespace kav
