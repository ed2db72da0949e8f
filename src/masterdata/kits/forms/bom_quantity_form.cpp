/*
 * Shows the details of one component's goods as plain labels and lets the operator enter
 * warehouse, quantity and note. BomQuantity supplies the caption, the goods row, the warehouses
 * and the starting values, and later decides whether the entry is taken. The form only carries
 * values between it and the widgets, and closes according to its answer.
 */
#include "masterdata/kits/forms/bom_forms.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// "添加配料" / "修改配料": the quantity, warehouse and note of one component.

namespace kav {

TF_Cppl_Sele::TF_Cppl_Sele(Session& session, QWidget* parent, Prompt* prompt, BomQuantity::Mode mode,
    const QString& goods, qint64 componentId, const QString& product)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_, mode, goods, componentId, product)
{
    setWindowTitle(logic_.caption());
    const Rows g = logic_.goodsRow();
    // With no goods row every label stays blank instead of reading row 0 of an empty result.
    auto t = [&g](const char* f) { return g.empty() ? QString() : g.text(0, QString::fromUtf8(f)); };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), new QLabel(t("g_sn")));
    form->addRow(QStringLiteral("商品名称："), new QLabel(t("g_name")));
    form->addRow(QStringLiteral("规格型号："), new QLabel(t("gg_name")));
    form->addRow(QStringLiteral("单位："), new QLabel(t("dw_name")));
    form->addRow(QStringLiteral("生产厂商："), new QLabel(t("g_sccs")));
    if (session.settings.cs_cs026())
        form->addRow(QStringLiteral("颜色："), new QLabel(t("color_name")));
    form->addRow(QStringLiteral("当前库存："), new QLabel(t("g_kc")));
    // A long goods remark wraps within the dialog instead of widening it
    // past the screen.
    auto* remark = new QLabel(t("g_bz"));
    remark->setWordWrap(true);
    form->addRow(QStringLiteral("备注："), remark);
    comCk = new QComboBox;
    form->addRow(QStringLiteral("配料所在仓库："), comCk);
    form->addRow(new QLabel(QStringLiteral("注：配料所在仓库选择后，生产产品时配料数量将从选择的仓库中减去")));
    tsl = makeQtyEdit(session.settings.numberFormat());
    form->addRow(QStringLiteral("配料数量："), tsl);
    tnote = new QLineEdit;
    holdColumn(tnote, { QStringLiteral("qmv_plxx.pl_note") });
    form->addRow(QStringLiteral("备注："), tnote);
    auto* btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    connect(btnOK, &QPushButton::clicked, this, &TF_Cppl_Sele::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    const ComboList warehouses = logic_.warehouses();
    const BomQuantity::Values v = logic_.initial();
    // Index 0 stands unless a code matches: with codes A, B, C, a stored C gives 2, while an
    // unlisted code selects the first entry.
    int current = 0;
    for (size_t i = 0; i < warehouses.size(); ++i)
        if (warehouses[i].code == v.warehouse)
            current = int(i);
    fillCombo(comCk, warehouses, current);
    tsl->setValue(v.qty);
    tnote->setText(v.note);
    tsl->setFocus();
}

// The base class handles the event first, so the layout is measured afterwards. The dialog only
// grows: at height 300 with 340 needed it is resized to 340, and the Resize event this raises
// finds 340 > 340 false and stops. layout() is null until the constructor has created it.
bool TF_Cppl_Sele::event(QEvent* e)
{
    const bool handled = PartnerForm::event(e);
    if ((e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize) && layout()) {
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > height())
            resize(width(), needed);
    }
    return handled;
}

// Reached from the button and from saveKey(). When confirm() refuses for a reason other than stale
// data, the dialog stays open with the entry intact so it can be corrected.
void TF_Cppl_Sele::btnOKClick()
{
    if (logic_.confirm({ currentComSn(comCk), tsl->value(), tnote->text() }))
        accept();
    else if (logic_.refusedAsStale())
        reject(); // the opener reads the bill again
}

} // namespace kav
