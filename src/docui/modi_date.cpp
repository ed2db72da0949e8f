#include "docui/modi_date.h"

#include "core/session.h"
#include "posting/kinds/posting_kind.h"
#include "widgets/column_length.h"

#include <QLabel>
#include <QLineEdit>

namespace kav {

TF_ModiDate::TF_ModiDate(Session& session, QWidget* parent, Prompt* prompt)
    : DateChangeDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_ModiDate"));
    // The note goes to the header of whichever stock document is moved:
    // the box holds what the narrowest of their note columns holds (a longer
    // note was cut at the save without a word).
    QStringList notes;
    for (const PostingKind* k : postingKinds())
        if (k->dateChange == DateChange::Plain)
            notes += definedColumn(k->headerTable, k->noteCol);
    holdColumn(tnote, notes);
    // The keys are F5 and Esc: Enter does not move the focus.
    setEnterMovesFocus(false);
    resize(380, 150);
}

TF_ModiDate::~TF_ModiDate() = default;

void TF_ModiDate::setDocument(const QString& number, const QString& date, const QString& note)
{
    gldjh->setText(number);
    showDate(date);
    tnote->setText(note);
    step_.reset();
}

void TF_ModiDate::FormActivate()
{
    // The number and day shown now are the ones the dialog can return to.
    const QString number = gldjh->text();
    step_ = std::make_unique<DocumentDateStep>(session_, *prompt_, number, day(), dateChangeLineTable(number.left(2)));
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

QString TF_ModiDate::note() const
{
    return tnote->text();
}

} // namespace kav
