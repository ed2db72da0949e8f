#include "reports/forms/qmvmx.h"

#include "core/session.h"
#include "core/prompt.h"
#include "posting/approval/unapprove.h"
#include "posting/approval/unapprove_rights.h"
#include "posting/kinds/doc_state.h"
#include "posting/kinds/posting_kind.h"
#include "stock/forms/qmvtj_tb.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QPushButton>

namespace kav {

TF_Qmvmx::TF_Qmvmx(Session& session, QWidget* parent, Prompt* prompt)
    : QmvWindow(session, parent, prompt,
        { QStringLiteral("TF_Qmvmx"), QStringLiteral("进销存明细"), QStringLiteral("价格核对"),
            QStringLiteral("qmvtjmxb.fr3") })
{
    btnChakan2 = button(QStringLiteral("查看单据"), [this] { btnChakan2Click(); });
    btn_UnChk = button(QStringLiteral("取消审核"), [this] { btn_UnChkClick(); });
    chkQcjz = new QCheckBox(QStringLiteral("查看期初建账信息"));
    chkZero = new QCheckBox(QStringLiteral("数量为0不显示"));
    auto rerun = [this] {
        chkZero->setVisible(chkQcjz->isChecked());
        btnSearch1Click();
    };
    connect(chkQcjz, &QCheckBox::clicked, this, rerun);
    connect(chkZero, &QCheckBox::clicked, this, rerun);
    layOut({ btnChakan2, btn_UnChk }, { chkQcjz, chkZero }, 1100, 620);
    connect(grid, &DataGrid::activated, this, [this] { btnChakan2Click(); });
}

void TF_Qmvmx::btn_JgtbClick()
{
    if (grid->rowCount() == 0)
        return;
    TF_Qmvtj_Tb dlg(session_, this, &prompt(), [this] { grid->setQuery(last_.sql, last_.params); });
    dlg.exec();
}

void TF_Qmvmx::resetOptions(bool handedGoods)
{
    chkZero->hide();
    chkQcjz->setChecked(false);
    if (!handedGoods)
        setWindowTitle(QStringLiteral("进销存明细"));
    const SystemSettings& st = session_.settings;
    const bool cost = st.canSeeCbj;
    // The outgoing price and amount are sale-price columns, but every row
    // values them at cost or purchase price: a sale and a sales return at
    // their cost, a transfer, a loss or a requisition at the moving-average
    // cost, a purchase return at its purchase price. Shown with the sale-price
    // right alone they told an operator without the cost right what goods
    // cost, so they need both rights.
    const bool sale = st.canSeeXsj && st.canSeeCbj;
    btnChakan2->setEnabled(cost && sale);
    btn_Prin->setEnabled(cost && sale);
    const QString goods = QStringLiteral("商品信息");
    auto text = [&](const char* f, const char* c, int w) {
        return GridColumn(QString::fromUtf8(f), QString::fromUtf8(c), w).inBand(goods);
    };
    auto num = [&](const char* f, const char* c, const QString& band, bool qty, bool allowed, bool summed) {
        GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 80);
        // A banded grid: its columns and footers take the banded formats.
        col.inBand(band).formatted(qty ? bandQuantityFormat() : bandAmountFormat()).allow(allowed);
        if (summed) {
            col.sum();
            col.footerFormat = qty ? bandQuantitySumFormat() : bandAmountSumFormat();
        }
        return col;
    };
    GridColumn unit = text("dw_name", "单位", 40);
    GridColumn model = text("gg_name", "规格型号", 70);
    GridColumn colour = text("color_name", "颜色", 50);
    unit.visible = model.visible = colour.visible = false;
    grid->setColumns({ text("gl_djh", "单据号", 120).count(), text("gl_kdrq", "开单日期", 110),
        text("ghs_name", "相关单位", 110), text("g_sn", "商品编号", 90), text("g_name", "商品名称", 130),
        text("gc_name", "商品类别", 80), unit, model, colour, text("dnote", "单据类型", 90),
        text("ck_name", "仓库", 70), num("gl_sqsl", "数量", QStringLiteral("上期"), true, true, false),
        num("gl_sqje", "成本", QStringLiteral("上期"), false, cost, false),
        num("rksl", "数量", QStringLiteral("入库"), true, true, true),
        num("rkdj", "单价", QStringLiteral("入库"), false, cost, false),
        num("rkje", "金额", QStringLiteral("入库"), false, cost, true),
        num("cksl", "数量", QStringLiteral("出库"), true, true, true),
        num("ckdj", "单价", QStringLiteral("出库"), false, sale, false),
        num("ckje", "金额", QStringLiteral("出库"), false, sale, true),
        num("gl_kc", "数量", QStringLiteral("结存"), true, true, false),
        num("gl_pjjj", "单价", QStringLiteral("结存"), false, cost, false),
        num("gl_kczje", "成本额", QStringLiteral("结存"), false, cost, false),
        GridColumn(QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 80).inBand(QStringLiteral("其他信息")),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 60).inBand(QStringLiteral("其他信息")),
        GridColumn(QStringLiteral("gl_checker"), QStringLiteral("审核人"), 60).inBand(QStringLiteral("其他信息")),
        GridColumn(QStringLiteral("gl_note"), QStringLiteral("备注"), 100).inBand(QStringLiteral("其他信息")) });
}

void TF_Qmvmx::btnSearch1Click()
{
    if (activating_)
        return;
    const QmvFilter f = filter();
    ledgerShown_ = !chkQcjz->isChecked();
    last_ = ledgerShown_ ? logic_.ledgerView(f) : logic_.openingView(f, chkZero->isChecked());
    grid->setQuery(last_.sql, last_.params);
}

void TF_Qmvmx::btnChakan2Click()
{
    if (grid->rowCount() == 0)
        return;
    ReportDocument doc;
    if (logic_.documentPrint(grid->currentText(QStringLiteral("gl_djh")), doc))
        previewDocument(doc);
}

// The button is offered to everyone: the un-approval of the row's kind checks
// the operator's right itself and says so when it is missing.
void TF_Qmvmx::btn_UnChkClick()
{
    if (grid->rowCount() == 0)
        return;
    const QString djh = grid->currentText(QStringLiteral("gl_djh"));
    UnapproveOptions o;
    // The ledger row the operator chose was posted by one approval of its
    // number. The number alone would also name a newer document: with the
    // shown approval taken back, the document deleted and another saved and
    // approved under the number on another PC, the row is gone and the
    // command would take back the other PC's document. So the row must
    // still be there, and the approved header of its number is then the one
    // that posted it; the un-approval acts on that header only (its id is
    // checked again in the un-approval's own transaction, after its
    // question). An operator without the right is told so first, as before.
    const qint64 shownRow = grid->value(grid->currentRow(), QStringLiteral("id")).toLongLong();
    const PostingKind* k = postingKindOfNumber(djh);
    if (ledgerShown_ && shownRow > 0 && k && k->unapprovable() && mayUnapproveNumber(session_, djh)) {
        o.shownId = logic_.approvedHeaderOfRow(djh, shownRow);
        if (o.shownId == 0) {
            prompt().info(kDocNoLongerApproved);
            grid->setQuery(last_.sql, last_.params);
            return;
        }
    }
    const UnapproveResult r = unCheckByNumber(session_, prompt(), djh, o);
    if (r == UnapproveResult::Done || r == UnapproveResult::NotApproved)
        grid->setQuery(last_.sql, last_.params);
}

} // namespace kav
