/*
 * Shows one goods item's current average cost in a modal dialog and takes a new one. The names
 * only fill labels, while the goods and warehouse codes are kept for saving. Button and save key
 * both reach btnOKClick, which passes them to StockQuery.
 */
#include "stock/forms/kccx_jj.h"

#include "core/session.h"
#include "masterdata/forms/form_fields.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kav {

// logic_ dereferences the inherited prompt_, not the argument, so the base must be constructed
// first.
TF_Kccx_Jj::TF_Kccx_Jj(Session& session, QWidget* parent, Prompt* prompt, const QString& goods,
    const QString& goodsName, const QString& warehouse, const QString& warehouseName, double average)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , goods_(goods)
    , warehouse_(warehouse)
{
    setObjectName(QStringLiteral("TF_Kccx_Jj"));
    setWindowTitle(QStringLiteral("修改当前库存均价"));
    QLabel* ck = label(warehouseName);
    QFont f = ck->font();
    f.setPointSize(12);
    f.setBold(true);
    ck->setFont(f);
    tjj = makeAmountEdit(session.settings.numberFormat());
    // The spin box rounds to its decimals: at two, 3.14159 reads back as 3.14, even if left
    // untouched.
    tjj->setValue(average);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), label(goods));
    form->addRow(QStringLiteral("商品名称："), label(goodsName));
    form->addRow(QStringLiteral("仓库名称："), ck);
    form->addRow(QStringLiteral("当前均价："), label(QString::number(average, 'f', session.settings.amountDecimals)));
    form->addRow(QStringLiteral("新均价："), tjj);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    // Two lines: a label shows a carriage return as a blank, a newline breaks the line.
    lay->addWidget(label(QStringLiteral("(注意：因为成本均价是由程序累计计算得到，在计算销售毛利的时候会用到。\n"
                                        "             所以，成本均价不建议经常手动修改。)")));
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
}

void TF_Kccx_Jj::btnOKClick()
{
    // When changeAverage returns false the dialog stays open, keeping the typed price.
    if (logic_.changeAverage(goods_, warehouse_, tjj->value()))
        accept();
}

} // namespace kav
