/*
 * Keeps a date picker and a proposed document number in step. A change of date reaches
 * dateCgChange, which hands the day to the subclass's DocumentDateStep and then shows the number
 * that step holds. Saving is left to the subclass through btnSaveClick.
 */
#include "docui/date_change_dialog.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kav {

namespace {
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
}

DateChangeDialog::DateChangeDialog(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setWindowTitle(QStringLiteral("修改开单日期"));
    gldjh = new QLabel(this);
    dateCg = new QDateEdit(this);
    dateCg->setDisplayFormat(kDayFormat);
    dateCg->setCalendarPopup(true);
    // Set before the signal is connected: dateCgChange calls the pure virtual dateStep(), which
    // must not run while this base constructor is still at work.
    dateCg->setDate(QDate::currentDate());
    tnote = new QLineEdit(this);
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { dateCgChange(); });
    form_ = new QFormLayout;
    form_->addRow(QStringLiteral("单据编号："), gldjh);
    form_->addRow(QStringLiteral("开单日期："), dateCg);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form_);
    // A second form layout, so rows a subclass appends to form() land above the note.
    noteForm_ = new QFormLayout;
    noteForm_->addRow(QStringLiteral("备注信息："), tnote);
    lay->addLayout(noteForm_);
    lay->addLayout(buttonRow({ button(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
}

QString DateChangeDialog::day() const
{
    return dateCg->date().toString(kDayFormat);
}

void DateChangeDialog::setCaptions(const QString& numberCaption, const QString& noteCaption)
{
    if (auto* l = qobject_cast<QLabel*>(form_->labelForField(gldjh)))
        l->setText(numberCaption);
    if (auto* l = qobject_cast<QLabel*>(noteForm_->labelForField(tnote)))
        l->setText(noteCaption);
}

void DateChangeDialog::showDate(const QString& date)
{
    // Without the blocker, setDate would emit dateChanged and re-enter dateCgChange.
    const QSignalBlocker block(dateCg);
    // Ten characters drop a time part: "2024-03-05 10:20:00" is read as "2024-03-05".
    dateCg->setDate(QDate::fromString(date.left(10), kDayFormat));
}

void DateChangeDialog::dateCgChange()
{
    DocumentDateStep* step = dateStep();
    if (!step)
        return;
    // When the step turns the day down, the picker goes back to the day the step still holds.
    if (!step->dateChanged(day()))
        showDate(step->day());
    gldjh->setText(step->number());
}

} // namespace kav
