/*
 * Edits price, discount, quantity and note of one part, for a new staged line, a staged line or a
 * line already on the order. FormActivate reads the order's warehouse and customer, then the
 * part's data, then the values for the chosen target; recompute derives the two totals from the
 * boxes. btnOKClick gathers the boxes into a RepairPart, has RepairLines check it and passes it to
 * the write that fits the target. Warehouse, stock and the shown line are kept from activation, so
 * OK works on what the dialog read when it opened.
 */
#include "frontdesk/forms/wxgl_sele.h"

#include "core/db/db.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "frontdesk/forms/wxgl_fields.h"
#include "posting/ledger/ledger_number.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Wxgl_Sele::TF_Wxgl_Sele(Session& session, QWidget* parent, Prompt* prompt, Target target, const QString& goods,
    const QString& number, qint64 id)
    : ModalDialog(session, parent, prompt)
    , target_(target)
    , goods_(goods)
    , number_(number)
    , id_(id)
{
    setObjectName(QStringLiteral("TF_Wxgl_Sele"));
    setWindowTitle(QStringLiteral("配件信息-故障维修-商品销售"));
    // Goes through the addresses of the members, so each label is created in its own field; they
    // must exist before addRow places them in the form.
    for (QLabel** l : { &gsn, &gname, &dwname, &colorname, &ggname, &gsccs, &gkc, &gbz, &lzhj, &lzje })
        *l = label(QString(), this);
    tgsj = wxgl_fields::amountEdit(this, 8, 2);
    tdzl = wxgl_fields::amountEdit(this, 4, 2);
    tsl = wxgl_fields::amountEdit(this, 9);
    tbz = columnEdit(QStringLiteral("qmv_wxsp.wx_bz"), 64);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), gsn);
    form->addRow(QStringLiteral("商品名称："), gname);
    form->addRow(QStringLiteral("单位："), dwname);
    form->addRow(QStringLiteral("颜色："), colorname);
    form->addRow(QStringLiteral("规格型号："), ggname);
    form->addRow(QStringLiteral("生产厂商："), gsccs);
    form->addRow(QStringLiteral("当前库存："), gkc);
    form->addRow(QStringLiteral("备注："), gbz);
    form->addRow(QStringLiteral("项目单价："), tgsj);
    form->addRow(QStringLiteral("打折率："), tdzl);
    form->addRow(QStringLiteral("折后单价："), lzhj);
    form->addRow(QStringLiteral("数量："), tsl);
    form->addRow(QStringLiteral("总计："), lzje);
    form->addRow(QStringLiteral("备注："), tbz);
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttonRow({ btnOK, btnCancel }));
    // textEdited fires for typing only, not for setText, so filling the boxes by program needs its
    // own recompute call. While a box is empty the last totals stay on show.
    for (QLineEdit* e : { tgsj, tdzl, tsl })
        connect(e, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!text.isEmpty())
                recompute();
        });
    resize(380, 440);
}

void TF_Wxgl_Sele::FormActivate()
{
    // Read first because the part's data depends on the warehouse and the customer price on the
    // customer. Without an order row both stay empty strings.
    const Rows order = session_.db().rows(
        QStringLiteral("select ck_sn,kh_sn from qmv_wxd where gl_djh=? order by id limit 1"), { number_ });
    warehouse_ = order.empty() ? QString() : order.text(0, "ck_sn");
    customer_ = order.empty() ? QString() : order.text(0, "kh_sn");
    RepairLines lines(session_, *prompt_);
    const RepairPartInfo info = lines.partInfo(goods_, warehouse_);
    gsn->setText(info.goods);
    gname->setText(info.name);
    ggname->setText(info.model);
    dwname->setText(info.unit);
    gsccs->setText(info.maker);
    colorname->setText(info.colour);
    gbz->setText(info.note);
    stock_ = info.stock;
    gkc->setText(numberText(info.stock));
    // Only a starting value: a new line replaces it with the customer's price, an existing line
    // with its stored price. It stays when the stored line is not found.
    tgsj->setText(numberText(info.presetPrice));
    switch (target_) {
    case Target::New:
        tbz->clear();
        tdzl->setText(QStringLiteral("1"));
        tsl->setText(QStringLiteral("1"));
        tgsj->setText(lines.customerPrice(customer_, goods_));
        break;
    case Target::Staged:
    case Target::OrderLine: {
        const bool staged = target_ == Target::Staged;
        // Read before the values for the boxes, so a change landing between the two reads differs
        // from line_ instead of passing as already seen.
        if (!staged)
            line_ = lines.shownLine(id_);
        const Rows r = session_.db().rows(staged
                ? QStringLiteral("select ts_dj as dj,ts_dzl as dzl,ts_sl as sl,ts_note as bz from qmv_tempspxf "
                                 "where id=?")
                : QStringLiteral("select wx_dj as dj,wx_dzl as dzl,wx_sl as sl,wx_bz as bz from qmv_wxsp where id=?"),
            { id_ });
        if (!r.empty()) {
            tgsj->setText(r.text(0, "dj"));
            tdzl->setText(r.text(0, "dzl"));
            tsl->setText(r.text(0, "sl"));
            tbz->setText(r.text(0, "bz"));
        }
        break;
    }
    }
    const QString mayChange = session_.settings.text(QStringLiteral("cs_xgdj"));
    // Only the texts "0" and "False" lock the price; anything else, an empty text included, leaves
    // it open to the operator.
    tgsj->setEnabled(mayChange != QLatin1String("0") && mayChange != QLatin1String("False"));
    recompute();
    tsl->setFocus();
}

RepairPart TF_Wxgl_Sele::part() const
{
    // The order of the values must match the fields of RepairPart. An empty number box counts as
    // 0.
    return { goods_, wxgl_fields::amount(tgsj), wxgl_fields::amount(tdzl), wxgl_fields::amount(tsl), tbz->text() };
}

void TF_Wxgl_Sele::recompute()
{
    // Shares part() with btnOKClick, so the totals shown come from the same values that are saved.
    // Price 100 at discount 0.9 shows 90 as the discounted price.
    const RepairPart p = part();
    // As the program writes a computed figure: never cut to a few digits.
    lzhj->setText(generalNumberText(p.price * p.discount));
    lzje->setText(generalNumberText(p.amount()));
}

void TF_Wxgl_Sele::btnOKClick()
{
    RepairLines lines(session_, *prompt_);
    const RepairPart p = part();
    // When the check fails the dialog stays open with the operator's entries. stock_ is the figure
    // from activation, not a fresh read.
    if (!lines.checkPart(p, warehouse_, stock_))
        return;
    switch (target_) {
    case Target::New:
        lines.stage(p, warehouse_);
        break;
    case Target::Staged:
        lines.updateStaged(id_, p, warehouse_);
        break;
    case Target::OrderLine:
        // A stale line closes the dialog as rejected, since line_ can no longer match; after any
        // other refusal it stays open for another try.
        if (!lines.updateLine(line_, p)) {
            if (lines.refusedAsStale())
                reject(); // the workbench reads the order and its lines again
            return;
        }
        break;
    }
    accept();
}

} // namespace kav
