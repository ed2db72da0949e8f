/*
 * Base dialog that fixes its prompt and font at construction, runs the activation hook after each
 * show, and routes keys to overridable handlers before QDialog gets them. Static helpers prepare
 * line edits, button rows and grids.
 */
#include "masterdata/forms/partner_form.h"

#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/qt_prompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace kav {

PartnerForm::PartnerForm(Session& session, QWidget* parent, Prompt* prompt)
    : QDialog(parent)
    , session_(session)
    , prompt_(prompt)
{
    if (!prompt_) {
        ownPrompt_ = std::make_unique<QtPrompt>(this);
        prompt_ = ownPrompt_.get();
    }
    QFont f = font();
    f.setPointSize(session.settings.formFontSize);
    setFont(f);
}

PartnerForm::~PartnerForm() = default;

void PartnerForm::refuseSearchChars(QLineEdit* edit)
{
    // The pattern must match the whole text: "A-1" can be typed, "A&1" cannot, and an empty field
    // passes.
    static const QRegularExpression allowed(QStringLiteral("[^!\"%&',=?@\\[\\\\\\]^]*"));
    edit->setValidator(new QRegularExpressionValidator(allowed, edit));
}

void PartnerForm::keepCurrentRow(DataGrid* grid)
{
    // After a reload the first row becomes current only if none is; an existing choice stays, and
    // an empty grid is left alone. Call this once per grid, since each call adds another
    // connection.
    QObject::connect(grid, &DataGrid::reloaded, grid, [grid] {
        if (grid->currentRow() < 0 && grid->rowCount() > 0)
            grid->setCurrentRow(0);
    });
}

QLineEdit* PartnerForm::lineEdit(int maxLength)
{
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    return e;
}

QHBoxLayout* PartnerForm::buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

void PartnerForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void PartnerForm::keyPressEvent(QKeyEvent* e)
{
    // The subclass hook comes first: returning true consumes the key, even F5, Escape or Enter.
    if (extraKey(e))
        return;
    switch (e->key()) {
    case Qt::Key_F5:
        saveKey();
        return;
    case Qt::Key_Escape:
        // Escape goes to the handler instead of QDialog's own reject.
        escapeKey();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

} // namespace kav
