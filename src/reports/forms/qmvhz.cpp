/*
 * Shows stock per goods item in bands for opening balance, incoming, outgoing and closing stock,
 * with a difference band in some modes. Each search derives one cost flag and uses it for the
 * columns, the check button and the query, so these three stay in step. The check button hands the
 * loaded rows to a dialog, which can run the search again.
 */
#include "reports/forms/qmvhz.h"

#include "core/prompt.h"
#include "core/session.h"
#include "stock/forms/qmvtj_tb.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

namespace kav {

// Called by each search, because the difference band comes and goes with the mode and so the
// column list cannot be fixed once.
void TF_Qmvhz::setColumns(bool costMode)
{
    const SystemSettings& st = session_.settings;
    const QString goods = QStringLiteral("商品信息");
    auto qty = [&](const char* f, const QString& band) {
        GridColumn c(QString::fromUtf8(f), QStringLiteral("数量"), 70);
        c.inBand(band).formatted(bandQuantityFormat()).sum();
        c.footerFormat = bandQuantitySumFormat();
        return c;
    };
    // The flag carries the operator's price right to the column. Without the cost right each
    // amount column gets false, while the quantity columns stay unrestricted.
    auto amount = [&](const char* f, const QString& caption, const QString& band, bool allowed) {
        GridColumn c(QString::fromUtf8(f), caption, 90);
        c.inBand(band).formatted(bandAmountFormat()).sum().allow(allowed);
        c.footerFormat = bandAmountSumFormat();
        return c;
    };
    std::vector<GridColumn> cols = {
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)
            .inBand(goods)
            .label(QStringLiteral("记录数：")),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140).inBand(goods).footerBy([this] {
            // Fills the footer next to the label under the goods code, so 25 rows read as "记录数："
            // followed by 25. It is a callback because the rows are not yet loaded when the
            // columns are built.
            return QString::number(grid->model()->totalRows());
        }),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40).inBand(goods),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80).inBand(goods),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50).inBand(goods),
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("类别名称"), 80).inBand(goods),
        qty("gl_kc", QStringLiteral("上期结存")),
        amount("gl_kczje", QStringLiteral("金额"), QStringLiteral("上期结存"), st.canSeeCbj),
        qty("rksl", QStringLiteral("本期入库")),
        amount("rkzje", QStringLiteral("金额"), QStringLiteral("本期入库"), st.canSeeCbj),
        qty("cksl", QStringLiteral("本期出库")),
        // In price mode only sales are valued at their document amount; every
        // other outgoing kind (transfers, losses, requisitions, purchase
        // returns) adds its cost or purchase value. Shown with the sale-price
        // right alone the column told an operator without the cost right what
        // goods cost, so it needs both rights.
        amount("ckzje", QStringLiteral("金额"), QStringLiteral("本期出库"), st.canSeeXsj && st.canSeeCbj),
        qty("glkc", QStringLiteral("期末存量")),
        amount("glkczje", QStringLiteral("成本额"), QStringLiteral("期末存量"), st.canSeeCbj),
    };
    // The same test decides whether the check button is visible, so the button and the columns it
    // relates to appear together.
    if (QmvSummary::showsDifference(session_, costMode)) {
        cols.push_back(qty("cesl", QStringLiteral("差额")));
        cols.push_back(amount("ceje", QStringLiteral("金额"), QStringLiteral("差额"), st.canSeeCbj));
    }
    grid->setColumns(std::move(cols));
}

TF_Qmvhz::TF_Qmvhz(Session& session, QWidget* parent, Prompt* prompt)
    : QmvWindow(session, parent, prompt,
        { QStringLiteral("TF_Qmvhz"), QStringLiteral("进销存汇总"), QStringLiteral("差额核对"),
            QStringLiteral("qmvtjhzb.fr3") })
{
    chkBq = new QCheckBox(QStringLiteral("统计本期"));
    chkCbj = new QCheckBox(QStringLiteral("按成本价统计"));
    // The clicked signal comes from the operator's action and not from setChecked(), so resetting
    // the boxes in code starts no extra query.
    connect(chkBq, &QCheckBox::clicked, this, [this] { btnSearch1Click(); });
    connect(chkCbj, &QCheckBox::clicked, this, [this] { btnSearch1Click(); });
    layOut({}, { chkBq, chkCbj }, 1000, 600);
}

// The argument is ignored: a handed goods code changes the key but none of these options.
void TF_Qmvhz::resetOptions(bool)
{
    chkBq->setChecked(false);
    const SystemSettings& st = session_.settings;
    chkCbj->setVisible(st.canSeeCbj);
    // Cost mode is the default for an operator with the cost right; without it the box is both
    // hidden and unchecked.
    chkCbj->setChecked(st.canSeeCbj);
    btn_Prin->setEnabled(st.canSeeCbj && st.canSeeXsj);
}

void TF_Qmvhz::btnSearch1Click()
{
    if (activating_)
        return;
    // The right is tested along with the box, so the box alone cannot turn cost mode on.
    const bool cost = session_.settings.canSeeCbj && chkCbj->isChecked();
    setColumns(cost);
    btn_Jgtb->setVisible(QmvSummary::showsDifference(session_, cost));
    last_ = logic_.run(filter(), chkBq->isChecked(), cost);
    grid->setQuery(last_.sql, last_.params);
}

void TF_Qmvhz::btn_JgtbClick()
{
    if (grid->rowCount() == 0)
        return;
    // The check works on this summary's rows from its current one and re-runs
    // the summary when it has rewritten the ledger.
    std::vector<DifferenceRow> rows;
    const Rows all = grid->model()->allRows();
    for (int i = 0; i < all.size(); ++i)
        rows.push_back({ all.text(i, "g_sn"), all.text(i, "g_name"), all.number(i, "ceje") });
    // The current row is passed as a position in the list, so the rows must keep the order of the
    // grid's model. The dialog runs modally on the stack, so this window outlives the callback
    // that captures it.
    TF_Qmvtj_Cehd dlg(
        session_, this, &prompt(), std::move(rows), grid->currentRow(), tdate1->date(), [this] { btnSearch1Click(); });
    dlg.exec();
}

} // namespace kav
