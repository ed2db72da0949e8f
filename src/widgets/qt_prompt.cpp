#include "widgets/qt_prompt.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace kav {

namespace {

// The window frame writes the title; a box only as wide as a short message
// leaves it no room ("系…示"). So every box is at least as wide as its title
// needs beside the frame's own buttons.
constexpr int kFrameButtonsRoom = 160;
constexpr int kLeastWidth = 280;

int leastBoxWidth(const QMessageBox& box)
{
    return std::max(kLeastWidth, box.fontMetrics().horizontalAdvance(box.windowTitle()) * 2 + kFrameButtonsRoom);
}

QMessageBox::StandardButton run(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // A message box keeps no minimum width of its own; a spacer across its
    // layout gives it one.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(leastBoxWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void QtPrompt::info(const QString& text)
{
    run(parent_, QMessageBox::Information, QStringLiteral("系统提示"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompt::warn(const QString& text)
{
    run(parent_, QMessageBox::Warning, QStringLiteral("系统提示"), text, QMessageBox::Ok, QMessageBox::Ok);
}

// A yes / no question answers 是 to Enter: the first button is the default,
// as in the message boxes the program's users know. It shows the information
// icon, as the program's questions always have.
bool QtPrompt::ask(const QString& text)
{
    return run(parent_, QMessageBox::Information, QStringLiteral("信息提醒"), text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes)
        == QMessageBox::Yes;
}

bool QtPrompt::askInMessageBox(const QString& text)
{
    return run(parent_, QMessageBox::Information, QStringLiteral("系统提示"), text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes)
        == QMessageBox::Yes;
}

Prompt::Answer QtPrompt::askYesNoCancel(const QString& text)
{
    const auto r = run(parent_, QMessageBox::Question, QStringLiteral("信息提醒"), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (r == QMessageBox::Yes)
        return Answer::Yes;
    if (r == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}

} // namespace kav
