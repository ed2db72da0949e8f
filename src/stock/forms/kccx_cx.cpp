/*
 * Collects the conditions for a stock query without running that query: a supplier, a comparison
 * with a quantity, and a warehouse. The supplier is held twice, as the text in the box and as the
 * code picked from the pop-up list, and the two can differ. After the dialog is accepted, the
 * caller reads the result through find() and warehouse().
 */
#include "stock/forms/kccx_cx.h"

#include "core/session.h"
#include "docui/party_panel.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kav {

TF_Kccx_Cx::TF_Kccx_Cx(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_Kccx_Cx"));
    setWindowTitle(QStringLiteral("查找"));
    comCk = new QComboBox;
    tGhs = new QLineEdit;
    refuseSearchChars(tGhs);
    holdSearch(tGhs, QStringList { QStringLiteral("qmv_ghsxx.ghs_sn"), QStringLiteral("qmv_ghsxx.ghs_name"), QStringLiteral("qmv_ghsxx.ghs_jm"), QStringLiteral("qmv_ghsxx.ghs_tele") });
    comKc = new QComboBox;
    // The blank entry comes first and so is selected at the start; find() then passes an empty
    // operator until one is chosen.
    comKc->addItems({ QString(), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
        QStringLiteral(">"), QStringLiteral("<") });
    tkc = new QSpinBox;
    // A QSpinBox accepts only 0 to 99 by default, which would shut out negative stock and larger
    // quantities.
    tkc->setRange(-999999999, 999999999);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), comCk);
    form->addRow(QStringLiteral("供货商："), tGhs);
    auto* kc = new QHBoxLayout;
    kc->addWidget(comKc);
    kc->addWidget(tkc, 1);
    form->addRow(QStringLiteral("库存量："), kc);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label(QStringLiteral("查询此供货商所供商品的供货情况")));
    lay->addLayout(form);
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { accept(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));

    // The pick list shows code and name and is found by name, short code or
    // code; a supplier picked stays picked until another one is.
    PartyPanel::Options pick;
    pick.kind = PartyKind::Supplier;
    pick.searchKey = false;
    pick.searchFields = { QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn") };
    pick.typeColumns = false;
    ghsList = new PartyPanel(session, pick, this);
    ghsList->btnModi->hide();
    for (const QString& hidden :
        { QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"), QStringLiteral("ghs_address") })
        ghsList->grid->setColumnVisible(hidden, false);
    // Esc closes the dialog instead.
    showListOnKeyRelease(tGhs, [this] { ghsList->showBelow(tGhs, tGhs->text()); }, { Qt::Key_Escape });
    // The code is kept apart because the box shows only the name. Setting the text sends no key
    // release, so it does not open the list again.
    connect(ghsList, &PartyPanel::chosen, this, [this](const QString& code, const QString& name) {
        pickedSupplier_ = code;
        tGhs->setText(name);
    });
    resize(420, 200);
}

// Clears text and picked code together, so that a supplier from an earlier showing cannot reach
// find(). The operator and quantity are not reset here.
void TF_Kccx_Cx::FormActivate()
{
    pickedSupplier_.clear();
    tGhs->clear();
    tGhs->setFocus();
    ghsList->hide();
    ghsList->reload();
    fillCombo(comCk, logic_.findWarehouses(), 0);
}

// Typing "abc" without picking gives supplierTyped true and an empty supplier. Picking from the
// list fills both. Emptying the box after a pick gives supplierTyped false while supplier still
// holds the code, so supplier alone does not tell whether the box is filled.
StockFind TF_Kccx_Cx::find() const
{
    StockFind f;
    f.supplierTyped = !tGhs->text().isEmpty();
    f.supplier = pickedSupplier_;
    f.op = comKc->currentText();
    f.quantity = tkc->value();
    return f;
}

QString TF_Kccx_Cx::warehouse() const
{
    return currentComSn(comCk);
}

} // namespace kav
