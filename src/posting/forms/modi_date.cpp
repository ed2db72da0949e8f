/*
 * Lets the operator change the date, number and note of a document, and leaves storing them to the
 * caller. The caller fills the fields first; activation then builds the date step from what they
 * show. From then on each picked day goes through that step, which either supplies the number to
 * display or has the picker put back. Saving only sets a session flag and closes, so the caller
 * reads the results from the accessors.
 */
#include "posting/forms/modi_date.h"

#include "core/session.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kav {

namespace {
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
}

QDateEdit* newDocumentDateEdit(QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setDisplayFormat(kDayFormat);
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

void followDateChange(QDateEdit* picker, QLabel* number, DocumentDateStep& step)
{
    if (!step.dateChanged(picker->date().toString(kDayFormat))) {
        // Putting the day back would emit dateChanged again and run the step a second time for the
        // same pick.
        const QSignalBlocker block(picker);
        picker->setDate(QDate::fromString(step.day(), kDayFormat));
    }
    number->setText(step.number());
}

TF_ModiDate::TF_ModiDate(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_ModiDate"));
    setWindowTitle(QStringLiteral("修改开单日期"));
    gldjh = new QLabel(this);
    dateCg = newDocumentDateEdit(this);
    tnote = new QLineEdit(this);
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { dateCgChange(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单据编号："), gldjh);
    form->addRow(QStringLiteral("开单日期："), dateCg);
    form->addRow(QStringLiteral("备注信息："), tnote);
    auto* buttons = buttonRow({ button(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    resize(380, 150);
}

TF_ModiDate::~TF_ModiDate() = default;

void TF_ModiDate::setDocument(const QString& number, const QString& date, const QString& note)
{
    gldjh->setText(number);
    // A step left from an earlier showing still exists here, so an unblocked change would be taken
    // as the operator's pick for the previous document.
    const QSignalBlocker block(dateCg);
    dateCg->setDate(QDate::fromString(date.left(10), kDayFormat));
    tnote->setText(note);
    step_.reset();
}

void TF_ModiDate::FormActivate()
{
    // The number and day shown now are the ones the dialog can return to.
    const QString number = gldjh->text();
    // The first two characters of the number choose the line table, so the label must be filled
    // before activation.
    step_ = std::make_unique<DocumentDateStep>(session_, *prompt_, number, day(), dateChangeLineTable(number.left(2)));
}

void TF_ModiDate::dateCgChange()
{
    // Until activation there is no step, and a date change leaves the number alone.
    if (step_)
        followDateChange(dateCg, gldjh, *step_);
}

void TF_ModiDate::btnSaveClick()
{
    session_.dlg.dlgFlag = QStringLiteral("1");
    accept();
}

QString TF_ModiDate::number() const
{
    return gldjh->text();
}

QString TF_ModiDate::day() const
{
    return dateCg->date().toString(kDayFormat);
}

QString TF_ModiDate::note() const
{
    return tnote->text();
}

} // namespace kav
