/*
 * Lists areas in a grid, narrowed by the text of a line edit passed in, and writes the chosen area
 * name back into that line edit. Typing queries the grid again even while the panel is hidden, and
 * popup() queries once more before showing, so the list fits the box however its text was set.
 */
#include "masterdata/partners/forms/area_picker.h"

#include "core/session.h"
#include "masterdata/partners/area_editor.h"
#include "masterdata/partners/forms/partner_form.h"
#include "masterdata/partners/forms/zone.h"
#include "widgets/data_grid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

AreaPicker::AreaPicker(Session& session, Prompt& prompt, QLineEdit* box, const QString& callerForm, QWidget* parent)
    : QFrame(parent)
    , session_(session)
    , prompt_(prompt)
    , box_(box)
    , callerForm_(callerForm)
{
    setFrameShape(QFrame::StyledPanel);
    grid = new DataGrid(session.db(), this);
    grid->setColumns(zoneColumns(false));
    btnAdd = new QPushButton(QStringLiteral("添加(F8)"));
    btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* buttons = PartnerForm::buttonRow({ btnAdd, btnOK, btnExit });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &AreaPicker::btnAddClick);
    connect(btnOK, &QPushButton::clicked, this, &AreaPicker::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &AreaPicker::btnExitClick);
    connect(grid, &DataGrid::activated, this, [this](int) { btnOKClick(); });
    // textEdited comes only from typing, not from setText(), so the name written by btnOKClick()
    // does not start another query.
    connect(box_, &QLineEdit::textEdited, this, &AreaPicker::filter);
    grid->setQuery(kZoneListSql);
    hide();
}

void AreaPicker::filter()
{
    const SqlQuery q = areaQuery(box_->text());
    grid->setQuery(q.sql, q.params);
}

void AreaPicker::popup()
{
    filter();
    show();
    grid->setFocus();
}

void AreaPicker::btnAddClick()
{
    // The caller's name stays in the session only while the area list is open.
    session_.dlg.callerForm = callerForm_;
    TF_Zone dlg(session_, window(), &prompt_);
    dlg.exec();
    session_.dlg.callerForm.clear();
    grid->reload();
}

void AreaPicker::btnOKClick()
{
    // With no matching area the box keeps the typed text and the panel still closes.
    if (grid->rowCount() > 0)
        box_->setText(grid->currentText(QStringLiteral("z_name")));
    hide();
}

void AreaPicker::btnExitClick()
{
    hide();
}

} // namespace kav
