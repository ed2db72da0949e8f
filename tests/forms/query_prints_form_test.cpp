#include "forms_test.h"

#include "core/number_format.h"
#include "docui/docframe.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgth.h"
#include "report/report.h"
#include "report/report_template.h"
#include "sales/forms/spdd.h"
#include "sales/forms/spxs.h"
#include "sales/forms/xsth.h"
#include "sales/spxs.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/bsby_doc.h"
#include "stock/forms/bmly.h"
#include "stock/forms/bmth.h"
#include "stock/forms/bsby.h"
#include "stock/forms/kcdb.h"
#include "stock/forms/kcpd.h"
#include "stock/forms/ly_doc_form.h"
#include "stock/forms/scrk.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/scrk_doc.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// What a list template reads: per data set, its fields and whether each is
// printed as a figure.
QMap<QString, QMap<QString, bool>> fieldsOf(const kav::ReportTemplate& t)
{
    static const QRegularExpression field(QStringLiteral(R"re((\w+)\."(\w+)")re"));
    QMap<QString, QMap<QString, bool>> out;
    for (const kav::Band& b : t.bands)
        for (const kav::ReportObject& o : b.objects) {
            const bool figure = o.format.startsWith(QLatin1String("fixed"))
                || o.format.startsWith(QLatin1String("number")) || o.text.contains(QLatin1String("SUM("));
            for (auto m = field.globalMatch(o.text); m.hasNext();) {
                const auto hit = m.next();
                bool& f = out[hit.captured(1)][hit.captured(2)];
                f = f || figure;
            }
        }
    return out;
}

// One query-tab window: how it opens, the kind whose documents it lists, and
// whether its document-table print takes the rows the grid's filter row
// leaves (the other prints list the whole view).
struct Window {
    const char* name;
    std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
    const kav::DocKind& (*kind)();
    bool docPrintFiltered = false;
};

void PrintTo(const Window& w, std::ostream* os)
{
    *os << w.name;
}

template <class W> std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> opener()
{
    return [](kav::Session& s, kav::Prompt* p) -> kav::DocFrameForm* { return new W(s, nullptr, p); };
}

const Window kWindows[] = {
    { "TF_Cgjh", opener<kav::TF_Cgjh>(), kav::purchaseReceiptKind, true },
    { "TF_Cgth", opener<kav::TF_Cgth>(), kav::purchaseReturnKind },
    { "TF_Spxs", opener<kav::TF_Spxs>(), kav::salesBillKind, true },
    { "TF_Xsth", opener<kav::TF_Xsth>(), kav::salesReturnKind },
    { "TF_Bmly", opener<kav::TF_Bmly>(), kav::requisitionKind },
    { "TF_Scrk", opener<kav::TF_Scrk>(), kav::productionReceiptKind },
    { "TF_Bsby", opener<kav::TF_Bsby>(), kav::lossKind },
    { "TF_Kcdb", opener<kav::TF_Kcdb>(), kav::stockTransferKind },
    { "TF_Kcpd", opener<kav::TF_Kcpd>(), kav::stocktakeKind },
};

// Two approved documents of the window's kind, of 2 pieces of A and 1 piece
// of B at 12.00, saved and approved through the kind's own service; the
// shipped templates beside the program. A receipt or a bill is saved settled
// by the amount paid with nothing paid, so each carries its whole amount as a
// discount on the pseudo goods 00000000: their summaries list three goods.
class QueryTabsFormTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        QDir().mkpath(set.path("report"));
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), set.path("report/" + f));
        kav::Db& db = set.db();
        db.exec("insert into qmv_ckxx (ck_sn,ck_name,ck_default) values ('100002','门店仓库',0)");
        db.exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_kc,g_pjjj,g_jj,g_sj) values "
                "('A','内存条','NCT','个','',100,12,12,15),('B','硬盘','YP','个','',100,12,12,15)");
        db.exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb) values "
                "('A','100001',100,100,12,1200),('B','100001',100,100,12,1200)");
    }

    QString document(const kav::DocKind& k, const QString& goods, double qty, bool approve = true)
    {
        kav::DocumentService svc(set.session(), k);
        kav::DocLineValues v;
        v.goods = goods;
        v.unit = QStringLiteral("个");
        v.price = v.taxPrice = 12;
        v.qty = v.baseQty = qty;
        v.amount = v.total = qty * 12;
        // The cost a line editor gives a line, where the kind's lines keep one.
        QList<QPair<QString, QVariant>> cost;
        if (!k.lineCost.isEmpty())
            cost.append({ k.lineCost, 12 });
        if (!k.lineTotalCost.isEmpty())
            cost.append({ k.lineTotalCost, qty * 12 });
        // The unit factor a line editor gives the lines that keep one: their
        // ledger rows take prices per base unit through it.
        if (set.db()
                .rows(QStringLiteral("select * from %1 where 1=0").arg(k.lineTable))
                .columnIndex(QStringLiteral("g_zhxs"))
            >= 0)
            cost.append({ QStringLiteral("g_zhxs"), 1 });
        const QString n = svc.insertLine(svc.newNumber(today()), today(), v, cost);
        kav::DocHeaderInput in;
        in.djh = n;
        in.date = today();
        in.party = k.party == kav::PartyKind::None ? QString() : QStringLiteral("100001");
        const kav::PartyTable p = kav::partyTable(k.party);
        if (!p.table.isEmpty())
            in.partyName
                = set.db().value(QStringLiteral("select %1 from %2 where %3='100001'").arg(p.name, p.table, p.code));
        in.warehouse = QStringLiteral("100001");
        in.warehouse2 = QStringLiteral("100002");
        in.handler = QStringLiteral("100001");
        // A stocktake's line counts against its book quantity.
        if (!k.line.qty.isEmpty() && k.code == QLatin1String("PD"))
            set.db().exec(QStringLiteral("update %1 set kc_sl=100 where gl_djh=?").arg(k.lineTable), { n });
        const auto saved = svc.save(prompt, in);
        EXPECT_TRUE(saved.saved) << prompt.last().toStdString();
        if (approve
            && set.db().value(
                   QStringLiteral("select %1 from %2 where gl_djh=?").arg(k.statusCol, k.headerTable), { saved.djh })
                != QLatin1String("1")) {
            EXPECT_EQ(svc.approve(prompt, saved.djh), kav::ApproveResult::Posted) << prompt.last().toStdString();
        }
        return saved.djh;
    }

    template <class W> std::unique_ptr<W> open()
    {
        auto w = std::make_unique<W>(set.session(), nullptr, &prompt);
        w->show();
        w->cxPage->setCurrentIndex(2);
        return w;
    }
};

class QueryPrintsTest : public QueryTabsFormTest, public ::testing::WithParamInterface<Window> { };

// Every list print of the query tab reads fields its statement selects: each
// one the template prints is a column of the rows it is printed from, every
// figure it prints has a value in every goods row, and every row is printed.
TEST_P(QueryPrintsTest, EveryListPrintFindsTheFieldsItPrints)
{
    const Window c = GetParam();
    const kav::DocKind& k = c.kind();
    document(k, QStringLiteral("A"), 2);
    document(k, QStringLiteral("B"), 1);
    std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
    f->show();
    f->cxPage->setCurrentIndex(2);
    struct View {
        QRadioButton* radio;
        kav::DataGrid* grid;
        QString file;
    };
    const View views[] = { { f->rDjb, f->cxGrid31View, k.docListTemplate },
        { f->rHzb, f->cxGrid33View, k.summaryTemplate }, { f->rMxb, f->cxGrid5View, k.detailTemplate } };
    for (const View& v : views) {
        if (v.file.isEmpty() || !v.radio->isVisibleTo(f.get()))
            continue;
        SCOPED_TRACE(v.file.toStdString());
        v.radio->click();
        const int listed = v.grid->rowCount();
        ASSERT_GE(listed, 2);
        kav::Report* printed = nullptr;
        f->previewHook = [&](kav::Report& r) { printed = &r; };
        f->btn_Prin3Click();
        ASSERT_NE(printed, nullptr);
        const kav::GridQuery& q = v.grid->model()->query();
        const kav::Rows rows = set.db().rows(q.sql(), q.sqlParams());
        const auto fields = fieldsOf(printed->reportTemplate());
        ASSERT_FALSE(fields.isEmpty());
        for (auto ds = fields.begin(); ds != fields.end(); ++ds) {
            for (auto fld = ds.value().begin(); fld != ds.value().end(); ++fld) {
                EXPECT_GE(rows.columnIndex(fld.key()), 0) << "no column " << fld.key().toStdString();
                // Every figure of every goods row is there (the pseudo goods
                // row of a discount leaves cost columns empty by its nature).
                if (fld.value() && rows.columnIndex(fld.key()) >= 0) {
                    int blank = 0;
                    for (int i = 0; i < rows.size(); ++i)
                        if (rows.text(i, fld.key()).isEmpty()
                            && (rows.columnIndex(QStringLiteral("g_sn")) < 0
                                || rows.text(i, QStringLiteral("g_sn")) != QLatin1String("00000000")))
                            ++blank;
                    EXPECT_EQ(blank, 0) << "figure " << fld.key().toStdString() << " blank";
                }
            }
            printed->prepare();
            EXPECT_EQ(printed->printedRows(ds.key()), listed) << ds.key().toStdString();
        }
        // Narrowed by the grid's filter row to one goods item's rows.
        const QString master = fields.firstKey();
        const QString field = v.grid == f->cxGrid31View ? QStringLiteral("gl_djh") : QStringLiteral("g_sn");
        v.grid->setColumnFilterText(field, v.grid->text(0, field));
        ASSERT_LT(v.grid->rowCount(), listed);
        const int narrowed = v.grid->rowCount();
        printed = nullptr;
        f->btn_Prin3Click();
        ASSERT_NE(printed, nullptr);
        printed->prepare();
        EXPECT_EQ(printed->printedRows(master), v.grid == f->cxGrid31View && c.docPrintFiltered ? narrowed : listed)
            << master.toStdString();
        v.grid->setColumnFilterText(field, {});
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, QueryPrintsTest, ::testing::ValuesIn(kWindows),
    [](const ::testing::TestParamInfo<Window>& i) { return std::string(i.param.name); });

// A double click on a row of the document list previews its document; Enter
// on the row does not.
TEST_P(QueryPrintsTest, ADoubleClickPreviewsEnterDoesNot)
{
    const Window c = GetParam();
    document(c.kind(), QStringLiteral("A"), 2);
    std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
    f->show();
    f->cxPage->setCurrentIndex(2);
    f->rDjb->click();
    ASSERT_GE(f->cxGrid31View->rowCount(), 1);
    int previews = 0;
    f->previewHook = [&](kav::Report&) { ++previews; };
    QTableView* view = f->cxGrid31View->view();
    f->cxGrid31View->setCurrentRow(0);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(previews, 0);
    previews = 0;
    const QPoint at = view->visualRect(view->currentIndex()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(previews, 1);
}

// The lines below a summary row are those of the row the list stands on,
// moved there by the arrow keys or a click, in the department windows too.
TEST_F(QueryTabsFormTest, TheSummaryLinesFollowAClickOrTheKeys)
{
    const struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        const kav::DocKind& (*kind)();
    } cases[] = { { "TF_Bmly", opener<kav::TF_Bmly>(), kav::requisitionKind },
        { "TF_Bsby", opener<kav::TF_Bsby>(), kav::lossKind } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document(c.kind(), QStringLiteral("A"), 2);
        document(c.kind(), QStringLiteral("B"), 1);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        f->rHzb->click();
        ASSERT_GE(f->cxGrid33View->rowCount(), 2);
        const QString first = f->cxGrid33View->currentText("g_sn");
        ASSERT_GE(f->cxGrid34View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid34View->text(0, "g_sn"), first);
        QTableView* view = f->cxGrid33View->view();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        const QString second = f->cxGrid33View->currentText("g_sn");
        ASSERT_NE(second, first);
        EXPECT_EQ(f->cxGrid34View->text(0, "g_sn"), second);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
        EXPECT_EQ(f->cxGrid34View->text(0, "g_sn"), second);
    }
}

// The captions of each query tab, and what entering the tab does to its search box.
struct Captions {
    const char* name;
    std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
    const char* date;
    const char* party; // empty: no party box
    const char* docKey;
    const char* goodsKey;
    bool keyCleared;
};

void PrintTo(const Captions& c, std::ostream* os)
{
    *os << c.name;
}

const Captions kCaptions[] = {
    { "TF_Cgjh", opener<kav::TF_Cgjh>(), "查询时间：", "供货商名称：", "单据编号或备注：", "商品名称或编码：", false },
    { "TF_Cgth", opener<kav::TF_Cgth>(), "开单日期：", "", "供货商/单据号：", "供货商/单据号：", true },
    { "TF_Xsth", opener<kav::TF_Xsth>(), "开单日期：", "", "客户/单据号：", "客户/单据号：", true },
    { "TF_Kcpd", opener<kav::TF_Kcpd>(), "查询日期：", "", "单据编号信息：", "商品名称编号：", true },
    { "TF_Scrk", opener<kav::TF_Scrk>(), "查询时间：", "生产部门：", "单据编号信息：", "商品名称编号：", true },
    { "TF_Bmth", opener<kav::TF_Bmth>(), "查询日期：", "领用部门：", "单据编号信息：", "商品名称编号：", true },
    { "TF_Spdd", opener<kav::TF_Spdd>(), "查询时间：", "", "单号/备注/客户信息：", "单号/备注/客户信息：", false },
};

class QueryCaptionsTest : public QueryTabsFormTest, public ::testing::WithParamInterface<Captions> { };

TEST_P(QueryCaptionsTest, LabelsAndEnteringTheTab)
{
    const Captions c = GetParam();
    std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
    f->show();
    f->cxPage->setCurrentIndex(2);
    EXPECT_EQ(f->lDate3->text(), QString::fromUtf8(c.date));
    const QString party = QString::fromUtf8(c.party);
    EXPECT_EQ(f->tKhName1->isVisibleTo(f.get()), !party.isEmpty());
    if (!party.isEmpty()) {
        EXPECT_EQ(f->lKhName1->text(), party);
    }
    EXPECT_EQ(f->lKey3->text(), QString::fromUtf8(c.docKey));
    f->rMxb->click();
    EXPECT_EQ(f->lKey3->text(), QString::fromUtf8(c.goodsKey));
    f->tKey3->setText(QStringLiteral("zz"));
    f->cxPage->setCurrentIndex(0);
    f->cxPage->setCurrentIndex(2);
    EXPECT_EQ(f->tKey3->text().isEmpty(), c.keyCleared);
}

INSTANTIATE_TEST_SUITE_P(Windows, QueryCaptionsTest, ::testing::ValuesIn(kCaptions),
    [](const ::testing::TestParamInfo<Captions>& i) { return std::string(i.param.name); });

// The document-table print's title variable: the receipt's names the
// supplier, the returns', the requisition's, the production's, the
// stocktake's and the transfer's have none.
TEST_F(QueryTabsFormTest, DocumentTablePrintTitles)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        const kav::DocKind& (*kind)();
        const char* title; // empty: no bTitle
    } const cases[] = {
        { "TF_Cgjh", opener<kav::TF_Cgjh>(), kav::purchaseReceiptKind, "供货商采购业务单据表" },
        // The templates' own default titles, without the party caption.
        { "TF_Cgth", opener<kav::TF_Cgth>(), kav::purchaseReturnKind, "采购退货单据表" },
        { "TF_Xsth", opener<kav::TF_Xsth>(), kav::salesReturnKind, "销售退货单据表" },
        { "TF_Bmly", opener<kav::TF_Bmly>(), kav::requisitionKind, "" },
        { "TF_Bmth", opener<kav::TF_Bmth>(), kav::departmentReturnKind, "" },
        { "TF_Scrk", opener<kav::TF_Scrk>(), kav::productionReceiptKind, "" },
        { "TF_Kcpd", opener<kav::TF_Kcpd>(), kav::stocktakeKind, "" },
        { "TF_Kcdb", opener<kav::TF_Kcdb>(), kav::stockTransferKind, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == kav::departmentReturnKind)
            // A return is approved against a requisition line; the list reads its header alone.
            set.db().exec("insert into qmv_bmlyd (gl_djh,ly_rq,de_sn,ck_sn,u_sn,ly_zje,ly_flag,ly_status,a_name) "
                          "values ('LT2612150001',?,'100001','100001','100001',-12,-1,1,'admin')",
                { today() });
        else
            document(c.kind(), QStringLiteral("A"), 1);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        ASSERT_GE(f->cxGrid31View->rowCount(), 1);
        QString title = QStringLiteral("<none>");
        f->previewHook = [&](kav::Report& r) {
            if (r.hasVariable(QStringLiteral("bTitle")))
                title = r.variable(QStringLiteral("bTitle"));
        };
        f->btn_Prin3Click();
        const QString expected = QString::fromUtf8(c.title);
        if (expected.isEmpty()) {
            EXPECT_EQ(title, QStringLiteral("<none>"));
        } else {
            EXPECT_EQ(title, expected);
        }
    }
}

// The company note goes into production's summary and detail prints only
// with the document table; the receipt's prints carry it in every view.
TEST_F(QueryTabsFormTest, CompanyNoteOfTheListPrints)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        const kav::DocKind& (*kind)();
        bool inSummaryAndDetail;
    } const cases[] = {
        { "TF_Scrk", opener<kav::TF_Scrk>(), kav::productionReceiptKind, false },
        { "TF_Cgjh", opener<kav::TF_Cgjh>(), kav::purchaseReceiptKind, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document(c.kind(), QStringLiteral("A"), 1);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        bool note = false;
        f->previewHook = [&](kav::Report& r) { note = r.hasVariable(QStringLiteral("comNote")); };
        f->btn_Prin3Click();
        EXPECT_TRUE(note);
        for (QRadioButton* view : { f->rHzb, f->rMxb }) {
            view->click();
            note = !c.inSummaryAndDetail;
            f->btn_Prin3Click();
            EXPECT_EQ(note, c.inSummaryAndDetail) << view->text().toStdString();
        }
    }
}

// On an empty view: 查看单据 of the purchase return previews an empty
// document, the sales return's does nothing; 打印 of the sales bill, of
// production, of losses, requisitions, department returns and transfers
// previews an empty list, the receipt's and the stocktake's do nothing.
TEST_F(QueryTabsFormTest, EmptyViews)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        bool view, print;
    } const cases[] = {
        { "TF_Cgth", opener<kav::TF_Cgth>(), true, false },
        { "TF_Xsth", opener<kav::TF_Xsth>(), false, false },
        { "TF_Cgjh", opener<kav::TF_Cgjh>(), false, false },
        { "TF_Spxs", opener<kav::TF_Spxs>(), false, true },
        { "TF_Scrk", opener<kav::TF_Scrk>(), false, true },
        { "TF_Bsby", opener<kav::TF_Bsby>(), false, true },
        { "TF_Bmly", opener<kav::TF_Bmly>(), false, true },
        { "TF_Bmth", opener<kav::TF_Bmth>(), false, true },
        { "TF_Kcdb", opener<kav::TF_Kcdb>(), false, true },
        { "TF_Kcpd", opener<kav::TF_Kcpd>(), false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        ASSERT_EQ(f->cxGrid31View->rowCount(), 0);
        int previews = 0;
        f->previewHook = [&](kav::Report&) { ++previews; };
        f->btn_Chakan3Click();
        EXPECT_EQ(previews, c.view ? 1 : 0);
        previews = 0;
        f->btn_Prin3Click();
        EXPECT_EQ(previews, c.print ? 1 : 0);
    }
}

// A double click on the rows under a summary line previews their document
// on the receipt's and the sales return's query tab, not on the purchase
// return's nor on the production receipt's and return's, which preview from
// their document table and detail list only. The transfer's previews from
// those rows and its document table, not from its detail list.
TEST_F(QueryTabsFormTest, DoubleClickOnTheRowsUnderASummaryLine)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        const kav::DocKind& (*kind)();
        bool opens;
        bool detailOpens = true; // a double click on the detail view previews too
    } const cases[] = {
        { "TF_Cgjh", opener<kav::TF_Cgjh>(), kav::purchaseReceiptKind, true },
        { "TF_Cgth", opener<kav::TF_Cgth>(), kav::purchaseReturnKind, false },
        { "TF_Xsth", opener<kav::TF_Xsth>(), kav::salesReturnKind, true },
        { "TF_Scrk", opener<kav::TF_Scrk>(), kav::productionReceiptKind, false },
        { "TF_Sctk", opener<kav::TF_Sctk>(), kav::productionReturnKind, false },
        { "TF_Kcdb", opener<kav::TF_Kcdb>(), kav::stockTransferKind, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document(c.kind(), QStringLiteral("A"), 1);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        f->rHzb->click();
        ASSERT_GT(f->cxGrid34View->rowCount(), 0);
        int previews = 0;
        f->previewHook = [&](kav::Report&) { ++previews; };
        f->cxGrid34View->setCurrentRow(0);
        emit f->cxGrid34View->activated(0);
        EXPECT_EQ(previews, c.opens ? 1 : 0);
        previews = 0;
        f->rMxb->click();
        ASSERT_GT(f->cxGrid5View->rowCount(), 0);
        f->cxGrid5View->setCurrentRow(0);
        emit f->cxGrid5View->activated(0);
        EXPECT_EQ(previews, c.detailOpens ? 1 : 0);
    }
}

// A search of the detail view leaves the focus where it was on the loss and
// overflow and the requisition windows, and moves it to the list on the
// others; the document view always takes it.
TEST_F(QueryTabsFormTest, TheFocusAfterADetailSearch)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        bool focuses;
    } const cases[] = {
        { "TF_Bsby", opener<kav::TF_Bsby>(), false },
        { "TF_Bmly", opener<kav::TF_Bmly>(), false },
        { "TF_Kcdb", opener<kav::TF_Kcdb>(), true },
        { "TF_Spxs", opener<kav::TF_Spxs>(), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        f->rMxb->click();
        f->tKey3->setFocus();
        f->btnSearch1Click();
        EXPECT_EQ(f->focusWidget() == f->cxGrid5View->view(), c.focuses);
        f->rDjb->click();
        f->tKey3->setFocus();
        f->btnSearch1Click();
        EXPECT_EQ(f->focusWidget(), f->cxGrid31View->view());
    }
}

// The stocktake's query: the lines under a stocktake count their rows under
// the goods code; they and the detail view show the colour whatever the
// setting; the cascade's report leaves the list and its current row as they
// were.
TEST_F(QueryTabsFormTest, TheStocktakeQueryLinesAndCascade)
{
    set.session().settings.values.insert(QStringLiteral("cs_cs026"), QStringLiteral("0"));
    document(kav::stocktakeKind(), QStringLiteral("A"), 1);
    document(kav::stocktakeKind(), QStringLiteral("A"), 2);
    auto f = open<kav::TF_Kcpd>();
    f->cxPage->setCurrentIndex(2);
    ASSERT_EQ(f->cxGrid31View->rowCount(), 2);
    const auto colourShown = [](const kav::DataGrid* g) {
        for (const kav::GridColumn& c : g->model()->columns())
            if (c.field == QLatin1String("color_name"))
                return c.allowed && c.visible;
        return false;
    };
    EXPECT_TRUE(colourShown(f->cxGrid32View));
    EXPECT_EQ(f->cxGrid32View->footerText(QStringLiteral("g_sn")), QString::fromUtf8("记录数：1"));
    f->rMxb->click();
    EXPECT_TRUE(colourShown(f->cxGrid5View));
    f->rDjb->click();
    f->cxGrid31View->setCurrentRow(1);
    const QString current = f->cxGrid31View->currentText(QStringLiteral("gl_djh"));
    f->btnUnChkAfter->setEnabled(true);
    f->btn_UnChk->setEnabled(true);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f->btnUnChkAfterClick();
    EXPECT_TRUE(prompt.last().startsWith(QString::fromUtf8("取消审核完成"))) << prompt.last().toStdString();
    EXPECT_EQ(f->cxGrid31View->currentText(QStringLiteral("gl_djh")), current);
    EXPECT_EQ(f->cxGrid31View->currentRow(), 1);
}

// The sales return's query lists: the document table's note captioned
// "备注 "; under a document its ledger rows without the retail price; under a
// summary line the rows by customer, number and date.
TEST_F(QueryTabsFormTest, TheSalesReturnQueryColumns)
{
    set.session().settings.values.insert(QStringLiteral("cs_lsj"), QStringLiteral("1"));
    document(kav::salesReturnKind(), QStringLiteral("A"), 1);
    auto f = open<kav::TF_Xsth>();
    auto captions = [](const kav::DataGrid* g) {
        QStringList out;
        for (const kav::GridColumn& c : g->model()->columns())
            if (c.allowed && c.visible)
                out << c.caption;
        return out;
    };
    ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
    EXPECT_TRUE(captions(f->cxGrid31View).contains(QStringLiteral("备注 ")));
    QStringList fields;
    for (const kav::GridColumn& c : f->cxGrid32View->model()->columns())
        fields << c.field;
    EXPECT_EQ(fields.join(QLatin1Char(',')),
        QStringLiteral("g_sn,g_name,gg_name,color_name,dw_name,gl_cbj,gl_dj,gl_dzl,gl_sl,gl_zcb,gl_je,gl_tax,gl_taxdj,"
                       "gl_taxje,gl_zje,g_xlh,gl_bz,a_name"));
    const QStringList under = captions(f->cxGrid34View);
    ASSERT_GE(under.size(), 3);
    EXPECT_EQ(under.mid(0, 3).join(QLatin1Char(',')), QStringLiteral("客户名称,单据号,开单日期"));
    EXPECT_FALSE(under.contains(QStringLiteral("零售价")));
    EXPECT_TRUE(under.contains(QStringLiteral("商品类别")));
}

// The receipt's document table: its columns in their order, no settlement
// account, the contract number among them.
TEST_F(QueryTabsFormTest, TheReceiptDocumentTableColumns)
{
    auto f = open<kav::TF_Cgjh>();
    QStringList fields;
    for (const kav::GridColumn& c : f->cxGrid31View->model()->columns())
        fields << c.field;
    EXPECT_EQ(fields.join(QLatin1Char(',')),
        QStringLiteral(
            "gl_djh,j_jhrq,ghs_name,ck_name,j_yfje,j_sfje,wfje,j_hkje,j_yhje,gtype,j_yf,j_bzf,ht_sn,j_checker,"
            "j_chkrq,u_name,a_name,gl_djh2,j_note"));
}

// The sales return's pending lines: the window's columns in its order, none
// of them taking typed values.
TEST_F(QueryTabsFormTest, TheSalesReturnPendingLines)
{
    auto f = open<kav::TF_Xsth>();
    QStringList fields;
    for (const kav::GridColumn& c : f->cxGrid3View->model()->columns()) {
        fields << c.field;
        EXPECT_FALSE(c.editable) << c.field.toStdString();
    }
    EXPECT_EQ(fields.join(QLatin1Char(',')),
        QStringLiteral("g_sn,g_name,gg_name,color_name,dw_name,th_cbj,th_lsj,th_dj,th_dzl,th_sl,th_zcb,th_je,th_tax,"
                       "th_taxdj,th_taxje,th_zje,g_xlh,a_name,th_bz"));
}

// The purchase return's pending lines: the window's columns in its order,
// read-only.
TEST_F(QueryTabsFormTest, ThePurchaseReturnPendingLines)
{
    auto f = open<kav::TF_Cgth>();
    QStringList fields;
    for (const kav::GridColumn& c : f->cxGrid3View->model()->columns()) {
        fields << c.field;
        EXPECT_FALSE(c.editable) << c.field.toStdString();
    }
    EXPECT_EQ(fields.join(QLatin1Char(',')),
        QStringLiteral(
            "gl_djh,g_sn,g_name,gg_name,dw_name,color_name,th_dj,th_dzl,th_sl,th_je,th_tax,th_taxdj,th_taxje,"
            "th_zje,a_name,th_bz"));
}

// The receipt's pending lines begin with number, goods code and name,
// model (规格型号), colour and unit.
TEST_F(QueryTabsFormTest, TheReceiptPendingLines)
{
    auto f = open<kav::TF_Cgjh>();
    QStringList fields;
    for (const kav::GridColumn& c : f->cxGrid3View->model()->columns())
        fields << c.field;
    EXPECT_EQ(
        fields.mid(0, 7).join(QLatin1Char(',')), QStringLiteral("gl_djh,g_sn,g_name,gg_name,color_name,dw_name,jh_dj"));
}

// Un-approval outside the document table on the two return windows.
TEST_F(QueryTabsFormTest, ReturnsUnapproveOnlyInTheDocumentTable)
{
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<kav::DocFrameForm> f(
            i == 0 ? static_cast<kav::DocFrameForm*>(open<kav::TF_Cgth>().release()) : open<kav::TF_Xsth>().release());
        f->rHzb->click();
        f->btn_UnChkClick();
        EXPECT_EQ(
            prompt.last(), QString::fromUtf8("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）"));
    }
}

// The query tab's key box carries a hint on the sales return alone.
TEST_F(QueryTabsFormTest, TheKeyBoxHintIsTheSalesReturnsOwn)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        const char* hint;
    } const cases[] = {
        { "TF_Xsth", opener<kav::TF_Xsth>(), "回车键开始查询" },
        { "TF_Cgth", opener<kav::TF_Cgth>(), "" },
        { "TF_Spxs", opener<kav::TF_Spxs>(), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        EXPECT_EQ(f->tKey3->toolTip(), QString::fromUtf8(c.hint));
    }
}

// The hint of the sales bill's query tab stands with the document table and
// the summary, the purchase receipt's with the document table alone.
TEST_F(QueryTabsFormTest, TheHintsOfTheBillAndTheReceipt)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        bool withSummary;
    } const cases[] = {
        { "TF_Spxs", opener<kav::TF_Spxs>(), true },
        { "TF_Cgjh", opener<kav::TF_Cgjh>(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        EXPECT_TRUE(f->lHint3->isVisible());
        EXPECT_EQ(f->lHint3->text(), QString::fromUtf8("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));
        f->rHzb->click();
        EXPECT_EQ(f->lHint3->isVisible(), c.withSummary);
        f->rMxb->click();
        EXPECT_FALSE(f->lHint3->isVisible());
    }
}

// The sales return's detail shows positive figures with their footer sums.
TEST_F(QueryTabsFormTest, TheSalesReturnDetailSumsItsFigures)
{
    document(kav::salesReturnKind(), QStringLiteral("A"), 2);
    document(kav::salesReturnKind(), QStringLiteral("B"), 1);
    auto f = open<kav::TF_Xsth>();
    f->rMxb->click();
    ASSERT_EQ(f->cxGrid5View->rowCount(), 2);
    EXPECT_TRUE(f->cxGrid5View->isColumnShown(QStringLiteral("sl")));
    EXPECT_EQ(f->cxGrid5View->footerText(QStringLiteral("sl")).toDouble(), 3)
        << f->cxGrid5View->footerText(QStringLiteral("sl")).toStdString();
    EXPECT_TRUE(f->cxGrid5View->footerText(QStringLiteral("zje")).contains(QStringLiteral("36.00")))
        << f->cxGrid5View->footerText(QStringLiteral("zje")).toStdString();
}

// The query views of the purchase and customer documents sum their amount
// columns in the total format (no currency symbol, the total decimals) and
// their quantities in the quantity format, in the detail and the summary.
TEST_F(QueryTabsFormTest, TheQueryViewsSumAmountsInTheTotalFormat)
{
    auto& settings = set.session().settings;
    settings.values.insert("cs_jews", "3");
    settings.canSeeCbj = settings.canSeeXsj = true;
    ASSERT_EQ(settings.numberFormat().totalDecimals, "3");
    // Grouped digits and three decimals, without the currency symbol.
    const QRegularExpression totalFormat(QStringLiteral(R"(^-?\d{1,3}(,\d{3})*\.\d{3}$)"));
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        const kav::DocKind& (*kind)();
        const char* amountField;
    } const cases[] = {
        { "TF_Cgjh", opener<kav::TF_Cgjh>(), kav::purchaseReceiptKind, "gl_zje" },
        { "TF_Cgth", opener<kav::TF_Cgth>(), kav::purchaseReturnKind, "gl_zje" },
        { "TF_Spxs", opener<kav::TF_Spxs>(), kav::salesBillKind, "gl_zje" },
        { "TF_Xsth", opener<kav::TF_Xsth>(), kav::salesReturnKind, "zje" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document(c.kind(), QStringLiteral("A"), 2);
        document(c.kind(), QStringLiteral("B"), 1);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        f->rMxb->click();
        ASSERT_GE(f->cxGrid5View->rowCount(), 2);
        const QString amount = f->cxGrid5View->footerText(QString::fromLatin1(c.amountField));
        EXPECT_TRUE(totalFormat.match(amount).hasMatch()) << amount.toStdString();
    }
}

// Without the cost-price right the receipt's query hides the paid-later
// amount with the other amounts; 连续打印 of the receipt's and the bill's
// pending tabs stays enabled, 打印 beside it is not.
TEST_F(QueryTabsFormTest, CostRightOnTheReceiptAndTheBill)
{
    set.session().settings.canSeeCbj = false;
    auto cj = open<kav::TF_Cgjh>();
    EXPECT_FALSE(cj->cxGrid31View->isColumnShown(QStringLiteral("j_hkje")));
    EXPECT_TRUE(cj->btn_Lxdy->isEnabled());
    EXPECT_FALSE(cj->btn_Prin->isEnabled());
    auto xs = open<kav::TF_Spxs>();
    EXPECT_TRUE(xs->btn_Lxdy->isEnabled());
}

// Production: a document's lines show their own columns (a return's as
// returned), the lines under a summary row name operator and colour.
TEST_F(QueryTabsFormTest, ProductionLinesHaveTheirOwnColumns)
{
    document(kav::productionReturnKind(), QStringLiteral("A"), 2);
    auto f = open<kav::TF_Sctk>();
    ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
    ASSERT_EQ(f->cxGrid32View->rowCount(), 1);
    EXPECT_TRUE(f->cxGrid32View->isColumnShown(QStringLiteral("sc_sl")));
    EXPECT_EQ(f->cxGrid32View->text(0, QStringLiteral("sc_sl")).toDouble(), 2);
    for (const char* gone : { "scsl", "sc_rq", "de_name", "ck_name", "u_name", "sc_checker", "sc_chkrq" })
        EXPECT_FALSE(f->cxGrid32View->isColumnShown(QString::fromLatin1(gone))) << gone;
    f->rHzb->click();
    for (const char* shown : { "a_name", "color_name", "scsl" })
        EXPECT_TRUE(f->cxGrid34View->isColumnShown(QString::fromLatin1(shown))) << shown;
}

// The detail view's warehouse column: "仓库" for the requisition and the
// department return, "仓库名称" for production.
TEST_F(QueryTabsFormTest, DetailWarehouseCaptions)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        const char* caption;
    } const cases[] = {
        { "TF_Bmly", opener<kav::TF_Bmly>(), "仓库" },
        { "TF_Bmth", opener<kav::TF_Bmth>(), "仓库" },
        { "TF_Scrk", opener<kav::TF_Scrk>(), "仓库名称" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        const kav::GridModel* m = f->cxGrid5View->model();
        const int col = m->columnOf(QStringLiteral("ck_name"));
        ASSERT_GE(col, 0);
        EXPECT_EQ(m->headerData(col, Qt::Horizontal).toString(), QString::fromUtf8(c.caption));
    }
}

// The department windows' query boxes take every key, and so do the
// production windows' pending search boxes (the requisition's and the
// department return's refuse the characters of a search); the requisition's and production's department boxes take at
// most 16 characters, the department return's what a department's name holds.
// The fourth tab: its key box takes every key, its department box is limited
// on the requisition only.
TEST_F(QueryTabsFormTest, DepartmentWindowsQueryBoxes)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        int departmentLength;
        int fourthDepartmentLength; // 0: no fourth tab
    } const cases[] = {
        { "TF_Bmly", opener<kav::TF_Bmly>(), 16, 16 },
        { "TF_Bmth", opener<kav::TF_Bmth>(), 64, 64 },
        { "TF_Scrk", opener<kav::TF_Scrk>(), 16, 0 },
        { "TF_Sctk", opener<kav::TF_Sctk>(), 16, 0 },
    };
    const QString typed = QStringLiteral("a%b'c");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        std::vector<QLineEdit*> free { f->tKey3, f->tKhName1 };
        auto* ly = qobject_cast<kav::LyDocForm*>(f.get());
        if (c.fourthDepartmentLength > 0) {
            ASSERT_NE(ly, nullptr);
            free.push_back(ly->tKey4);
            free.push_back(ly->tBmmc4);
            EXPECT_EQ(ly->tBmmc4->maxLength(), c.fourthDepartmentLength);
        }
        for (QLineEdit* e : free) {
            e->clear();
            QTest::keyClicks(e, typed);
            EXPECT_EQ(e->text(), typed) << e->objectName().toStdString();
        }
        EXPECT_EQ(f->tKhName1->maxLength(), c.departmentLength);
        f->cxPage->setCurrentIndex(1);
        f->tchkKey->clear();
        QTest::keyClicks(f->tchkKey, typed);
        // The requisition's and the department return's pending search
        // swallows the characters that upset a search.
        const bool production = QString::fromUtf8(c.name).startsWith(QStringLiteral("TF_Sc"));
        EXPECT_EQ(f->tchkKey->text(), production ? typed : QStringLiteral("abc"));
    }
}

// The right-click menus of the query tab's document list and detail view:
// the document list's as the frame has it unless the window's query names
// none; the detail view's only where the window's query names one.
TEST_F(QueryTabsFormTest, QueryPopUpMenus)
{
    const QStringList both { QString::fromUtf8("查看单据(&Y)"), QString::fromUtf8("取消审核(&Z)") };
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        QStringList docList, detail;
    } const cases[] = {
        { "TF_Cgjh", opener<kav::TF_Cgjh>(), both, {} },
        { "TF_Cgth", opener<kav::TF_Cgth>(), both, {} },
        { "TF_Spxs", opener<kav::TF_Spxs>(), both, {} },
        { "TF_Xsth", opener<kav::TF_Xsth>(), both, {} },
        { "TF_Bmly", opener<kav::TF_Bmly>(), both, {} },
        { "TF_Bmth", opener<kav::TF_Bmth>(), both, {} },
        { "TF_Scrk", opener<kav::TF_Scrk>(), both, {} },
        { "TF_Kcdb", opener<kav::TF_Kcdb>(), both, {} },
        { "TF_Bsby", opener<kav::TF_Bsby>(), {}, {} },
        { "TF_Kcpd", opener<kav::TF_Kcpd>(), both, both },
    };
    const auto items = [](const QMenu& m) {
        QStringList out;
        for (const QAction* a : m.actions())
            out << a->text();
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        QMenu docs, detail;
        f->docListMenu(docs);
        f->rMxb->click();
        f->detailListMenu(detail);
        EXPECT_EQ(items(docs), c.docList);
        EXPECT_EQ(items(detail), c.detail);
    }
}

// The captions of each pending tab, its lines' menu and the serial links.
TEST_F(QueryTabsFormTest, PendingCaptionsAndLinesMenu)
{
    const QStringList frame { QString::fromUtf8("增加商品(&X)"), QString::fromUtf8("修改商品(&Y)"),
        QString::fromUtf8("删除商品(&Z)") };
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        const char* party; // empty: no party box
        const char* key;
        const char* dateButton;
        const char* serialLink;
        QStringList linesMenu;
    } const cases[] = {
        { "TF_Cgjh", opener<kav::TF_Cgjh>(), "供货商名称：", "请输入单据相关信息进行查询：", "修改", "查看序列号",
            { QString::fromUtf8("增加商品(&X)"), QString::fromUtf8("修改商品(&Y)"),
                QString::fromUtf8("删除商品 (&Z)") } },
        { "TF_Cgth", opener<kav::TF_Cgth>(), "供货商名称：", "请输入单据相关信息进行查询：", "更改", "查看序列号", {} },
        { "TF_Spxs", opener<kav::TF_Spxs>(), "客户名称：", "请输入单据相关信息进行查询：", "修改", "查看序列号",
            frame },
        { "TF_Xsth", opener<kav::TF_Xsth>(), "客户名称：", "请输入单据相关信息进行查询：", "更改", "查看序列号", {} },
        { "TF_Kcpd", opener<kav::TF_Kcpd>(), "", "单据编号：", "更改日期", "查看串号", frame },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(1);
        const QString party = QString::fromUtf8(c.party);
        EXPECT_EQ(f->lGhsName->isVisibleTo(f.get()), !party.isEmpty());
        if (!party.isEmpty()) {
            EXPECT_EQ(f->lGhsName->text(), party);
        }
        EXPECT_EQ(f->lChkKey->text(), QString::fromUtf8(c.key));
        EXPECT_EQ(f->btn_Date->text(), QString::fromUtf8(c.dateButton));
        EXPECT_EQ(f->linkMx->text(), QString::fromUtf8(c.serialLink));
        EXPECT_EQ(f->linkMx3->text(), QString::fromUtf8(c.serialLink));
        QMenu lines;
        f->fillPendingLinesMenu(lines);
        QStringList items;
        for (const QAction* a : lines.actions())
            items << a->text();
        EXPECT_EQ(items, c.linesMenu);
    }
}

// The entry lines' menu of each window as its window lists it: the line
// items and the print sub-menu, the panel item only in the windows with a
// barcode panel, and no separator the list does not have ("----" stands for
// one). The stocktake and the department return take the document frame's
// own menu, less the panel item: neither has a panel.
TEST_F(QueryTabsFormTest, EntryMenusAsEachWindowListsThem)
{
    const QStringList lines { QString::fromUtf8("增加商品(&W)"), QString::fromUtf8("修改商品(&X)"),
        QString::fromUtf8("删除商品(&Y)"), QString::fromUtf8("打印单据(&Z)") };
    const QStringList frame { QString::fromUtf8("增加商品(&V)"), QString::fromUtf8("修改商品(&W)"),
        QString::fromUtf8("删除商品(&X)"), QString::fromUtf8("打印单据(&Y)"), QString::fromUtf8("  打印单据(&X)"),
        QString::fromUtf8("  预览单据(&Z)") };
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        QStringList items;
        bool withPrintItems = false; // the print sub-menu's items listed, indented
    } const cases[] = {
        { "TF_Cgth", opener<kav::TF_Cgth>(), lines },
        { "TF_Xsth", opener<kav::TF_Xsth>(), lines },
        { "TF_Bsby", opener<kav::TF_Bsby>(), lines },
        { "TF_Kcpd", opener<kav::TF_Kcpd>(), frame, true },
        { "TF_Bmth", opener<kav::TF_Bmth>(), frame, true },
        { "TF_Bmly", opener<kav::TF_Bmly>(),
            { QString::fromUtf8("添加商品(&W)"), QString::fromUtf8("修改商品(&X)"), QString::fromUtf8("删除商品(&Y)"),
                QString::fromUtf8("隐藏条码输入面板(&Z)") } },
        // The production receipt sets its panel item apart.
        { "TF_Scrk", opener<kav::TF_Scrk>(),
            { QString::fromUtf8("添加产品(&W)"), QString::fromUtf8("修改商品(&X)"), QString::fromUtf8("删除商品(&Y)"),
                QStringLiteral("----"), QString::fromUtf8("隐藏条码输入面板(&Z)") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        QApplication::processEvents();
        QMenu entry;
        f->fillEntryMenu(entry);
        QStringList items;
        for (const QAction* a : entry.actions()) {
            items << (a->isSeparator() ? QStringLiteral("----") : a->text());
            if (a->menu() && c.withPrintItems)
                for (const QAction* sub : a->menu()->actions())
                    items << QStringLiteral("  ") + sub->text();
        }
        EXPECT_EQ(items, c.items);
    }
}

// The file types 导出 offers: the requisition's query tab .xls alone, its
// combined query and the receipt's query both.
TEST_F(QueryTabsFormTest, ExportFileTypes)
{
    const QStringList both { QStringLiteral("(*.xlsx)"), QStringLiteral("(*.xls)") };
    document(kav::requisitionKind(), QStringLiteral("A"), 1);
    document(kav::purchaseReceiptKind(), QStringLiteral("A"), 1);
    const auto offered = [](const std::function<void()>& exportClick) {
        QStringList filters;
        QTimer::singleShot(0, [&filters] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            filters = d->nameFilters();
            d->reject();
        });
        exportClick();
        return filters;
    };
    auto ly = open<kav::TF_Bmly>();
    ASSERT_GT(ly->cxGrid31View->rowCount(), 0);
    EXPECT_EQ(offered([&] { ly->btn_Export3Click(); }), QStringList { QStringLiteral("(*.xls)") });
    ly->cxPage->setCurrentWidget(ly->cxTab4);
    ASSERT_GT(ly->cxGrid41->rowCount(), 0);
    EXPECT_EQ(offered([&] { ly->btn_Export4->click(); }), both);
    auto cj = open<kav::TF_Cgjh>();
    ASSERT_GT(cj->cxGrid31View->rowCount(), 0);
    EXPECT_EQ(offered([&] { cj->btn_Export3Click(); }), both);
}

// Entering the query tab: the sales order searches the view chosen last
// again; the sales bill and the stock windows start on the document table.
// The sales bill empties its customer box; the loss window keeps its key
// text, the requisition's is emptied. Showing the window again starts every
// query tab on the document table.
TEST_F(QueryTabsFormTest, EnteringTheQueryTab)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        bool keepsView;
        bool keyCleared;
        bool partyCleared;
    } const cases[] = {
        { "TF_Spxs", opener<kav::TF_Spxs>(), false, false, true },
        { "TF_Spdd", opener<kav::TF_Spdd>(), true, false, false },
        { "TF_Bsby", opener<kav::TF_Bsby>(), false, false, false },
        { "TF_Bmly", opener<kav::TF_Bmly>(), false, true, false },
        { "TF_Kcpd", opener<kav::TF_Kcpd>(), false, true, false },
        { "TF_Scrk", opener<kav::TF_Scrk>(), false, true, false },
        { "TF_Kcdb", opener<kav::TF_Kcdb>(), false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(2);
        f->rMxb->click();
        ASSERT_TRUE(f->cxGrid5View->isVisibleTo(f.get()));
        f->tKey3->setText(QStringLiteral("zz"));
        f->tKhName1->setText(QStringLiteral("yy"));
        f->cxPage->setCurrentIndex(0);
        f->cxPage->setCurrentIndex(2);
        EXPECT_EQ(f->rMxb->isChecked(), c.keepsView);
        EXPECT_EQ(f->cxGrid5View->isVisibleTo(f.get()), c.keepsView);
        EXPECT_EQ(f->cxGrid31View->isVisibleTo(f.get()), !c.keepsView);
        if (f->tKey3->isVisibleTo(f.get())) {
            EXPECT_EQ(f->tKey3->text().isEmpty(), c.keyCleared);
        }
        if (f->tKhName1->isVisibleTo(f.get())) {
            EXPECT_EQ(f->tKhName1->text().isEmpty(), c.partyCleared);
        }
        f->rMxb->click();
        f->hide();
        f->show();
        EXPECT_TRUE(f->rDjb->isChecked());
        f->cxPage->setCurrentIndex(2);
        EXPECT_TRUE(f->rDjb->isChecked());
        EXPECT_TRUE(f->cxGrid31View->isVisibleTo(f.get()));
    }
}

// The sales bill: its query boxes take every key (the pending tab's refuse
// the characters of a search), 查看序列号 stands under the document table's
// lines only, and the pending gift button is off with no pending document.
TEST_F(QueryTabsFormTest, SalesBillQueryBoxesLinkAndGiftButton)
{
    auto f = open<kav::TF_Spxs>();
    for (QLineEdit* e : { f->tKey3, f->tKhName1 }) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("a%b'c"));
        EXPECT_EQ(e->text(), QStringLiteral("a%b'c"));
    }
    f->tchkKey->clear();
    QTest::keyClicks(f->tchkKey, QStringLiteral("a%b'c"));
    EXPECT_EQ(f->tchkKey->text(), QStringLiteral("a%b'c"));
    EXPECT_TRUE(f->linkMx3->isVisibleTo(f.get()));
    f->rHzb->click();
    EXPECT_FALSE(f->linkMx3->isVisibleTo(f.get()));
    f->cxPage->setCurrentIndex(1);
    ASSERT_EQ(f->cxGrid2View->rowCount(), 0);
    EXPECT_FALSE(f->btnAdd->isEnabled());
    EXPECT_FALSE(f->btnZpAdd2->isEnabled());
}

// 全部取消 tells the count once the list is reopened.
TEST_F(QueryTabsFormTest, UnapproveAllReportsOverTheReopenedList)
{
    struct Watching : kav::ScriptedPrompt {
        std::function<void()> onInfo;
        void info(const QString& text) override
        {
            ScriptedPrompt::info(text);
            if (onInfo)
                onInfo();
        }
    } watching;
    watching.defaultAnswer = kav::Prompt::Answer::Yes;
    document(kav::requisitionKind(), QStringLiteral("A"), 1);
    document(kav::requisitionKind(), QStringLiteral("B"), 1);
    std::unique_ptr<kav::DocFrameForm> f(opener<kav::TF_Bmly>()(set.session(), &watching));
    f->show();
    f->cxPage->setCurrentIndex(2);
    ASSERT_EQ(f->cxGrid31View->rowCount(), 2);
    int listedAtReport = -1;
    watching.onInfo = [&] { listedAtReport = f->cxGrid31View->rowCount(); };
    f->btn_UnChkAllClick();
    EXPECT_EQ(f->cxGrid31View->rowCount(), 0) << watching.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(listedAtReport, 0);
}

// F2 on the stocktake's query tab enters it anew: the document table, no key.
TEST_F(QueryTabsFormTest, F2EntersTheStocktakeQueryAnew)
{
    auto f = open<kav::TF_Kcpd>();
    f->rMxb->click();
    f->tKey3->setText(QStringLiteral("zz"));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &f2);
    EXPECT_TRUE(f->rDjb->isChecked());
    EXPECT_TRUE(f->cxGrid31View->isVisibleTo(f.get()));
    EXPECT_TRUE(f->tKey3->text().isEmpty());
}

// 打印 of the pending tab prints the pending list as searched, whatever the
// grid's filter row shows; on an empty list the sales bill, requisitions,
// department returns and production preview an empty list, the others do
// nothing.
TEST_F(QueryTabsFormTest, PendingListPrints)
{
    struct {
        const char* name;
        std::function<kav::DocFrameForm*(kav::Session&, kav::Prompt*)> open;
        bool emptyPrints;
    } const cases[] = {
        { "TF_Spxs", opener<kav::TF_Spxs>(), true },
        { "TF_Bmly", opener<kav::TF_Bmly>(), true },
        { "TF_Bmth", opener<kav::TF_Bmth>(), true },
        { "TF_Scrk", opener<kav::TF_Scrk>(), true },
        { "TF_Kcdb", opener<kav::TF_Kcdb>(), false },
        { "TF_Bsby", opener<kav::TF_Bsby>(), false },
        { "TF_Kcpd", opener<kav::TF_Kcpd>(), false },
        { "TF_Cgjh", opener<kav::TF_Cgjh>(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.open(set.session(), &prompt));
        f->show();
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 0);
        int previews = 0;
        f->previewHook = [&](kav::Report&) { ++previews; };
        f->btn_PrinClick();
        EXPECT_EQ(previews, c.emptyPrints ? 1 : 0);
    }
    const QString first = document(kav::salesBillKind(), QStringLiteral("A"), 1, false);
    document(kav::salesBillKind(), QStringLiteral("B"), 1, false);
    std::unique_ptr<kav::DocFrameForm> f(opener<kav::TF_Spxs>()(set.session(), &prompt));
    f->show();
    f->cxPage->setCurrentIndex(1);
    ASSERT_EQ(f->cxGrid2View->rowCount(), 2);
    f->cxGrid2View->setColumnFilterText(QStringLiteral("gl_djh"), first);
    ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
    kav::Report* printed = nullptr;
    f->previewHook = [&](kav::Report& r) { printed = &r; };
    f->btn_PrinClick();
    ASSERT_NE(printed, nullptr);
    printed->prepare();
    const auto fields = fieldsOf(printed->reportTemplate());
    ASSERT_FALSE(fields.isEmpty());
    EXPECT_EQ(printed->printedRows(fields.firstKey()), 2);
}

// Enter in the search boxes: the sales return's query key box runs its
// search; the other boxes of the tabs do not.
TEST_F(QueryTabsFormTest, EnterRunsTheSearchOnlyWhereTheWindowSaysSo)
{
    auto enter = [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); };
    auto bill = open<kav::TF_Spxs>();
    ASSERT_EQ(bill->cxGrid31View->rowCount(), 0);
    document(kav::salesBillKind(), QStringLiteral("A"), 1);
    enter(bill->tKey3);
    enter(bill->tKhName1);
    EXPECT_EQ(bill->cxGrid31View->rowCount(), 0);
    bill->cxPage->setCurrentIndex(1);
    document(kav::salesBillKind(), QStringLiteral("B"), 1, false);
    enter(bill->tchkKey);
    EXPECT_EQ(bill->cxGrid2View->rowCount(), 0);
    auto ret = open<kav::TF_Xsth>();
    ASSERT_EQ(ret->cxGrid31View->rowCount(), 0);
    document(kav::salesReturnKind(), QStringLiteral("A"), 1);
    enter(ret->tKey3);
    EXPECT_EQ(ret->cxGrid31View->rowCount(), 1);
}

} // namespace
