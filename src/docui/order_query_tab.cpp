#include "docui/order_query_tab.h"

#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/docframe.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/order_docs.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace kav {

OrderQueryTab::OrderQueryTab(DocFrameForm& form, const OrderTables& tables)
    : form_(form)
    , tables_(tables)
{
    // The query tab filters by warehouse and void flag instead of party.
    form.lKhName1->setText(QStringLiteral("收货仓库："));
    form.tKhName1->hide();
    comCk3 = new QComboBox(form.cxTab3);
    form.queryFilterRow->insertWidget(form.queryFilterRow->indexOf(form.tKhName1) + 1, comCk3);
    chkZf = new QCheckBox(QStringLiteral("显示作废单据"), form.cxTab3);
    // Ticking it waits for the next query; it does not search by itself.
    form.queryFilterRow->addWidget(chkZf);
    // Documents and their lines: no summary view.
    form.withoutSummaryView();
    for (QWidget* w : { static_cast<QWidget*>(form.btn_Prin3),
             static_cast<QWidget*>(form.btn_UnChkAll), static_cast<QWidget*>(form.linkMx3),
             static_cast<QWidget*>(form.btn_Prin), static_cast<QWidget*>(form.btn_Lxdy),
             static_cast<QWidget*>(form.linkMx) })
        w->hide();
}

void OrderQueryTab::reset()
{
    fillCombo(comCk3, orders::warehouses(form_.session(), true), 0);
    chkZf->setChecked(false);
}

void OrderQueryTab::adjust(QueryFilter& f) const
{
    f.party.clear();
    f.warehouse = currentComSn(comCk3);
    f.withVoid = chkZf->isChecked();
}

void OrderQueryTab::addVoidItem(QMenu& m, Prompt& prompt)
{
    if (form_.cxGrid31View->rowCount() == 0)
        return;
    const bool isVoid = isTrueValue(form_.cxGrid31View->currentText(tables_.voidCol));
    m.addAction(isVoid ? QStringLiteral("取消作废(&Z)") : QStringLiteral("单据作废(&Z)"), &form_,
        [this, &prompt] { toggleVoid(prompt); });
}

void OrderQueryTab::toggleVoid(Prompt& prompt)
{
    if (form_.view() != DocFrameForm::View::Documents || form_.cxGrid31View->rowCount() == 0)
        return;
    const DocRef doc = form_.queryDoc();
    // The item does what it reads, and it reads the order as the list shows
    // it: voided by another PC meanwhile, 单据作废 says so and does not
    // un-void it. Changed, or refused because another PC took the order back
    // or deleted it: the list shows it as it is now.
    const bool makeVoid = !isTrueValue(form_.cxGrid31View->currentText(tables_.voidCol));
    orders::setVoid(form_.session(), prompt, tables_, doc, makeVoid);
    form_.btnSearch1Click();
}

CellFormat OrderQueryTab::voidFormat()
{
    return [](const QVariant& v) { return isTrueValue(v.toString()) ? QStringLiteral("√") : QString(); };
}

} // namespace kav
