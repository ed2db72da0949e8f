#include "reports/forms/qmvmx.h"

#include "core/session.h"
#include "posting/unapprove.h"
#include "stock/forms/qmvtj_tb.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Qmvmx::TF_Qmvmx(Session& session, QWidget* parent, Prompt* prompt)
    : ReportWindow(session, parent, prompt)
    , logic_(session)
{
    setObjectName(QStringLiteral("TF_Qmvmx"));
    setWindowTitle(QStringLiteral("进销存明细"));
    tkey = lineEdit(64);
    refuseSearchChars(tkey);
    comCk = new QComboBox;
    chkJq = new QCheckBox(QStringLiteral("精确查询"));
    chkQcjz = new QCheckBox(QStringLiteral("查看期初建账信息"));
    chkZero = new QCheckBox(QStringLiteral("数量为0不显示"));
    btnSearch1 = button(QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); });
    btnChakan2 = button(QStringLiteral("查看单据"), [this] { btnChakan2Click(); });
    btn_UnChk = button(QStringLiteral("取消审核"), [this] { btn_UnChkClick(); });
    btn_Jgtb = button(QStringLiteral("价格核对"), [this] {
        if (grid->rowCount() == 0)
            return;
        TF_Qmvtj_Tb dlg(session_, this, &this->prompt(), [this] { grid->setQuery(last_.sql, last_.params); });
        dlg.exec();
    });
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = button(QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
    auto rerun = [this] {
        chkZero->setVisible(chkQcjz->isChecked());
        btnSearch1Click();
    };
    connect(chkQcjz, &QCheckBox::clicked, this, rerun);
    connect(chkZero, &QCheckBox::clicked, this, rerun);

    auto* tools = new QHBoxLayout;
    for (QPushButton* b : { btnChakan2, btn_UnChk, btn_Jgtb, btn_Prin, btn_Export, btn_Exit })
        tools->addWidget(b);
    tools->addStretch();
    auto* bar1 = new QHBoxLayout;
    addPeriod(bar1);
    QWidget* tree = makeCategoryPicker(bar1);
    bar1->addWidget(label(QStringLiteral("仓库：")));
    bar1->addWidget(comCk);
    bar1->addStretch();
    auto* bar2 = new QHBoxLayout;
    bar2->addWidget(label(QStringLiteral("商品相关信息：")));
    bar2->addWidget(tkey, 1);
    bar2->addWidget(chkJq);
    bar2->addWidget(btnSearch1);
    bar2->addWidget(chkQcjz);
    bar2->addWidget(chkZero);
    bar2->addStretch();

    grid = new DataGrid(session.db(), this);
    connect(grid, &DataGrid::activated, this, [this] { btnChakan2Click(); });
    auto* body = new QHBoxLayout;
    body->addWidget(tree);
    body->addWidget(grid, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(tools);
    lay->addLayout(bar1);
    lay->addLayout(bar2);
    lay->addLayout(body, 1);
    resize(1100, 620);
}

void TF_Qmvmx::FormActivate()
{
    activating_ = true;
    tsplb->clear();
    tkey->clear();
    chkZero->hide();
    chkQcjz->setChecked(false);
    chkJq->setChecked(false);
    if (!session_.dlg.queryGoodsSn.isEmpty()) {
        tkey->setText(session_.dlg.queryGoodsSn);
        chkJq->setChecked(true);
        session_.dlg.queryGoodsSn.clear();
    } else {
        setWindowTitle(QStringLiteral("进销存明细"));
    }
    resetPeriod();
    fillWarehouses();
    resetCategory();
    btn_Jgtb->hide();

    const SystemSettings& st = session_.settings;
    const bool cost = st.canSeeCbj;
    const bool sale = st.canSeeXsj;
    btnChakan2->setEnabled(cost && sale);
    btn_Prin->setEnabled(cost && sale);
    const QString goods = QStringLiteral("商品信息");
    auto text = [&](const char* f, const char* c, int w) {
        return GridColumn(QString::fromUtf8(f), QString::fromUtf8(c), w).inBand(goods);
    };
    auto num = [&](const char* f, const char* c, const QString& band, bool qty, bool allowed, bool summed) {
        GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 80);
        col.inBand(band).formatted(qty ? quantityFormat() : amountFormat()).allow(allowed);
        if (summed) {
            col.sum();
            col.footerFormat = qty ? quantitySumFormat() : amountSumFormat();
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
    activating_ = false;
    btnSearch1Click();
}

void TF_Qmvmx::btnSearch1Click()
{
    if (activating_)
        return;
    QmvFilter f;
    f.period = period();
    f.category = categoryCode();
    f.key = tkey->text();
    f.exact = chkJq->isChecked();
    f.warehouse = warehouseCode();
    last_ = chkQcjz->isChecked() ? logic_.openingView(f, chkZero->isChecked()) : logic_.ledgerView(f);
    grid->setQuery(last_.sql, last_.params);
    keepCurrentRow(grid);
}

void TF_Qmvmx::btnChakan2Click()
{
    if (grid->rowCount() == 0 || !btnChakan2->isEnabled())
        return;
    ReportDocument doc;
    if (logic_.documentPrint(grid->currentText(QStringLiteral("gl_djh")), doc))
        previewDocument(doc);
}

void TF_Qmvmx::btn_UnChkClick()
{
    if (grid->rowCount() == 0)
        return;
    session_.dlg.unCheckResult.clear();
    unCheckByNumber(session_, prompt(), grid->currentText(QStringLiteral("gl_djh")));
    if (session_.dlg.unCheckResult == QLatin1String("ok"))
        grid->setQuery(last_.sql, last_.params);
}

void TF_Qmvmx::btn_PrinClick()
{
    if (grid->rowCount() == 0)
        return;
    ReportVariables v;
    v.set(QStringLiteral("ckName"), comCk->currentText());
    v.set(QStringLiteral("date1"), tdate1->date().toString(QStringLiteral("yyyy-MM-dd")));
    v.set(QStringLiteral("date2"), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    previewList(QStringLiteral("qmvtjmxb.fr3"), *grid, v);
}

void TF_Qmvmx::btn_ExportClick()
{
    if (grid->rowCount() > 0)
        exportGridCommand(*grid);
}

} // namespace kav
