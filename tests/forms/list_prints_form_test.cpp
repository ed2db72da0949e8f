/*
 * Prints the list windows through their own print commands and compares the texts of the preview
 * with the rows on screen. The fixture fills the books with entries dated today, and a ListPrint
 * describes one print by functions that open the window, choose a view and start the print. Small
 * builders make these descriptions for windows of a family, kPrints collects them, and one
 * parameterised test runs over the table: print, compare the count and total, narrow the grid by
 * its filter row, print again. The view has to be chosen before printing, since one print command
 * may serve several views. The tests after it cover held-back cost figures, approval marks,
 * statement balances and a stock search.
 */
#include "forms_test.h"

#include "accounts/account_docs.h"
#include "accounts/forms/account_doc_list.h"
#include "accounts/forms/fyjsr.h"
#include "accounts/forms/party_statement_form.h"
#include "accounts/forms/xjyh.h"
#include "accounts/party_statement.h"
#include "core/rounding.h"
#include "core/text_helpers.h"
#include "frontdesk/forms/mbgl_forms.h"
#include "frontdesk/forms/qtdjcx_form.h"
#include "frontdesk/forms/wxgl.h"
#include "report/report.h"
#include "reports/forms/ledger_stats_form.h"
#include "reports/forms/qmvhz.h"
#include "reports/forms/qmvmx.h"
#include "reports/forms/ywyxstj.h"
#include "reports/ledger_stats.h"
#include "stock/forms/kccx.h"
#include "stock/forms/reminders_form.h"
#include "widgets/data_grid.h"
#include "widgets/report/report_preview.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>
#include <tuple>

namespace {

// The seeded rows carry the current date, so that windows opened without setting a period still
// find them.
QString today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

// A day of a shop, dated today: sales, returns, receipts and requisitions
// in the stock ledger, registrations, receipts and payments, the party
// ledger, cash entries and expenses, pending and approved, and the shipped
// report templates beside the program. Customer, supplier and department
// share the code 100001, as in a fresh account set.
class ListPrintsTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // The directory must exist first, because QFile::copy does not create it.
        QDir().mkpath(set.path("report"));
        // KAV_SOURCE_DIR is joined to the path at compile time and so must be defined as a string
        // literal.
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), set.path("report/" + f));
        kav::Db& db = set.db();
        const QString t = today() + " 10:00";
        const QString ymd = QDate::currentDate().toString("yyMMdd");
        db.exec("update qmv_user set u_tc=2,u_tcfs=0,u_xs=1 where u_sn='100001'");
        // The goods come before the ledger rows, which copy their names and units from this table.
        db.exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_kc,g_zdkc,g_sj,g_tclb,g_tc) values "
                "('G1','商品一','SPY','个','1000',3,10,12,0,0),('G2','商品二','SPE','个','1000',4,10,15,1,0.5)");
        // The quantities 3 and 4 matter to the search test at the end, where "more than 3" must
        // leave G2 alone. The last column is quantity times cost: 3 x 6 = 18 and 4 x 7.5 = 30.
        db.exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values "
                "('G1','100001',3,3,2,6,18),('G2','100001',4,4,1,7.5,30)");
        // One running number for the ledger, party, cash and expense rows, so that no two of them
        // get the same document number even where their prefixes agree.
        int n = 10001;
        struct Line {
            const char* kind;
            const char* goods;
            double sl, dj, cbj;
        };
        // Returns have a quantity of -1, which makes their amounts negative too, so the totals
        // have to subtract them. Price and cost differ in the sales kinds xs and xt; elsewhere
        // they are equal and the profit is 0.
        for (const Line& l : { Line { "cj", "G1", 5, 6, 6 }, Line { "cj", "G2", 5, 7.5, 7.5 },
                 Line { "ct", "G1", -1, 6, 6 }, Line { "sc", "G2", 1, 7.5, 7.5 }, Line { "st", "G2", -1, 7.5, 7.5 },
                 Line { "xs", "G1", 2, 12.5, 6 }, Line { "xs", "G2", 1, 15.25, 7.5 }, Line { "xt", "G1", -1, 12.5, 6 },
                 Line { "ly", "G1", 1, 6, 6 }, Line { "ly", "G2", 1, 7.5, 7.5 }, Line { "lt", "G2", -1, 7.5, 7.5 } }) {
            const QString k = QString::fromLatin1(l.kind);
            // The first xs line gives 2 x 12.5 = 25 in sales and 2 x 6 = 12 in cost, which leaves
            // 13 as its profit.
            const double je = l.sl * l.dj, zcb = l.sl * l.cbj;
            // Requisitions and the sc and st kinds name the department, kinds beginning with x the
            // customer, and what remains, cj and ct, the supplier.
            const QString party = k == "ly" || k == "lt" || k == "sc" || k == "st" ? "默认部门"
                : k.startsWith('x')                                                ? "普通客户"
                                                                                   : "普通供货商";
            const QString number = k.toUpper() + ymd + QString::number(n++);
            // The row is selected from qmv_goods by the code bound last. A code missing there
            // would insert nothing and raise no error.
            db.exec(
                "insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,ck_sn,ck_name,gl_sl,"
                "gl_dj,gl_je,gl_zje,gl_cbj,gl_zcb,gl_lr,gl_dzl,gl_taxdj,gl_taxje,gl_tax,u_name,ghs_sn,ghs_name,"
                "gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje,a_name) select ?,?,?,g_sn,g_name,g_jm,dw_name,'100001',"
                "'主仓库',?,?,?,?,?,?,?,1,?,0,0,'默认员工','100001',?,0,0,?,?,?,'admin' from qmv_goods where g_sn=?",
                { k, number, t, l.sl, l.dj, je, je, l.cbj, zcb, je - zcb, l.dj, party, l.sl, l.cbj, zcb,
                    QString::fromLatin1(l.goods) });
            // A sale also gets a head row with 10 left unpaid: the first, of 25, has 15 paid. The
            // two sales make the two rows that the salesperson's document list needs.
            if (k == "xs")
                db.exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,a_name,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_hkje,"
                        "ls_lr,ls_status) values (?,'100001','100001','100001','admin',?,?,?,0,0,?,1)",
                    { number, t, je, je - 10, je - zcb });
        }
        // The party ledger and the registrations, receipts and payments.
        auto account = [&](const char* type, const char* kind, double due, double paid, double balance,
                           const char* party = "100001") {
            // The balance is stored as the caller gives it; nothing here works it out.
            db.exec("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,"
                    "k_djlx,k_djtxt,gl_djh2,k_note,u_sn,a_name,k_ghskh) values (?,?,'现金',?,?,0,0,?,1,?,?,?,'','',"
                    "'100001','admin',?)",
                { QString::fromLatin1(kind) + ymd + QString::number(n++), t, due, paid, balance,
                    QString::fromLatin1(type), QString::fromLatin1(kind), QString::fromLatin1(kind),
                    QString::fromLatin1(party) });
        };
        // A second customer and supplier give the summary views of the statements two rows, the
        // least that the print test accepts.
        db.exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values ('100002','乙客户',0,'-1')");
        db.exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_forbid,ck_sn) values ('100002','乙供货商',0,'-1')");
        // The last figure is the party's balance after the entry and must be kept in step by hand.
        // For customer 100001 it runs 25 - 15 = 10, then 10 + 30.5 = 40.5, then 40.5 - 20.25 =
        // 20.25; supplier 100001 goes from 7.5 over 19.5 to 9.75.
        account("kh", "XS", 25, 15, 10);
        account("kh", "YS", 30.5, 0, 40.5);
        account("kh", "SK", 0, 20.25, 20.25);
        account("ghs", "CJ", 37.5, 30, 7.5);
        account("ghs", "YF", 12, 0, 19.5);
        account("ghs", "FK", 0, 9.75, 9.75);
        account("kh", "YS", 8.25, 0, 8.25, "100002");
        account("ghs", "YF", 6.5, 0, 6.5, "100002");
        // Two documents of each kind, all pending, so each of the four lists has two rows and an
        // amount total of 30.5 + 12.25 = 42.75.
        for (const char* kind : { "YS", "YF", "SK", "FK" })
            for (double amount : { 30.5, 12.25 }) {
                // SK and FK put the amount into k_sfje and add 0.5 in k_mlje; YS and YF put it
                // into k_yfje. Filling just one of the two columns makes a print that adds the
                // wrong one show 0.
                const bool money = kind[1] == 'K';
                db.exec("insert into qmv_ysyfk_dj (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_mlje,"
                        "k_flag,k_type,k_djlx,k_djtxt,gl_djh2,k_note,k_check,k_checker,k_chkrq,u_sn,a_name,k_ghskh) "
                        "values (?,?,'现金',?,?,0,0,0,?,1,?,?,'','','',0,'','','100001','admin','100001')",
                    { QString::fromLatin1(kind) + ymd + QString::number(n++), t, money ? 0.0 : amount,
                        money ? amount : 0.0, money ? 0.5 : 0.0,
                        QString::fromLatin1(kind == QByteArray("YS") || kind == QByteArray("SK") ? "kh" : "ghs"),
                        QString::fromLatin1(kind) });
            }
        // Cash entries, pending and approved.
        auto cash = [&](const char* prefix, const char* kind, const char* accountName, double amount, bool approved) {
            db.exec("insert into qmv_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,ghs_name,ghs_sn,ck_name,"
                    "xj_kmmc,xj_note,a_name) values (?,?,?,?,?,?,'默认员工','','','',?,'','admin')",
                { t, QString::fromLatin1(prefix) + ymd + QString::number(n++), QString::fromUtf8(kind), amount, amount,
                    QString::fromLatin1(approved ? "1" : "0"), QString::fromUtf8(accountName) });
        };
        // Two pending entries add up to -50.5 + 20.25 = -30.25, so a negative total gets printed
        // as well. The two approved ones are on different accounts, which gives the summary by
        // account two rows.
        cash("XC", "现金银行付款", "现金", -50.5, false);
        cash("XJ", "现金银行收款", "工行帐号", 20.25, false);
        cash("SK", "收款单", "现金", 20.25, true);
        cash("XS", "商品销售", "工行帐号", 40.5, true);
        // Expenses and income, pending and approved.
        auto expense = [&](const char* prefix, const char* type, const char* flag, double amount, const char* chk) {
            // The flag decides fy_sc: "1" stores 费用, anything else 收入.
            db.exec("insert into qmv_yyfy (fy_rq,gl_djh,fy_lx,fy_je,fy_flag,u_sn,de_sn,fy_kmmc,fy_chk,fy_note,a_name,"
                    "fy_sc) values (?,?,?,?,?,'100001','100001','现金',?,'','admin',?)",
                { t, QString::fromLatin1(prefix) + ymd + QString::number(n++), QString::fromUtf8(type), amount,
                    QString::fromLatin1(flag), QString::fromLatin1(chk),
                    QString::fromUtf8(flag[0] == '1' ? "费用" : "收入") });
        };
        // Pending entries come to -35.5 + 15.25 = -20.25 and approved ones to -12.5 + 30.75 =
        // 18.25. The approved types differ, so the summary by type has two rows.
        expense("FY", "费用", "1", -35.5, "0");
        expense("SR", "收入", "2", 15.25, "0");
        expense("FY", "运费", "1", -12.5, "1");
        expense("SR", "收入", "2", 30.75, "1");
        // Repair orders: two open, two archived with their own material,
        // with part and service lines.
        auto repair = [&](const char* number, int status, double parts, double service, const char* material,
                          double materialCost) {
            // The order's total is the sum of parts and service, and the parts alone count as
            // paid. WX1 comes to 24 + 50.5 = 74.5, of which 24 is paid.
            db.exec("insert into qmv_wxd (gl_djh,wx_wxrq,wx_status,wx_pjfy,wx_wxfy,wx_hjfy,wx_sfje,wx_clmc,wx_clje,"
                    "wx_zt,wx_jszt,wx_wxry,wx_bxdh,wx_spmc,kh_sn,ck_sn,u_sn,a_name) values (?,?,?,?,?,?,?,?,?,"
                    "'未完成','未结算','','','笔记本电脑','100001','100001','100001','admin')",
                { QString::fromLatin1(number), t, status, parts, service, parts + service, parts,
                    QString::fromUtf8(material), materialCost });
        };
        repair("WX1", 0, 24, 50.5, "", 0);
        repair("WX2", 0, 36, 20, "", 0);
        repair("WX3", 1, 12.5, 30, "硅脂", 5.5);
        repair("WX4", 1, 7.5, 10.25, "导热垫", 3.25);
        auto repairLine = [&](const char* number, const char* goods, double qty, double price) {
            db.exec("insert into qmv_wxsp (gl_djh,g_sn,wx_dj,wx_sl,wx_dzl,wx_zje,wx_pj,wx_xmmc,a_name) "
                    "values (?,?,?,?,1,?,0,'','admin')",
                { QString::fromLatin1(number), QString::fromLatin1(goods), price, qty, qty * price });
        };
        // The parts belong to the archived orders, whose detail view prints them: 12.5 + 2 x 7.25
        // + 7.5 = 34.5.
        repairLine("WX3", "G1", 1, 12.5);
        repairLine("WX3", "G2", 2, 7.25);
        repairLine("WX4", "G2", 1, 7.5);
        // A saved configuration sheet and a template, each of two parts.
        db.exec("insert into qmv_goodsclass (gc_sn,gc_name) select '1000','配件' "
                "where not exists (select 1 from qmv_goodsclass where gc_sn='1000')");
        db.exec("insert into qmv_pzzc (gl_djh,kh_sn,ck_sn,u_sn,a_name,pz_xsrq,pz_yfje,pz_sfje,pz_yhje,pz_note,pz_flag,"
                "pz_kmmc) values ('XS9001','100001','100001','100001','admin',?,62.75,60,2.75,'',0,'现金')",
            { t });
        db.exec("insert into qmv_pzmb (gl_djh,mb_name,mb_hjje,mb_xsje,mb_note,mb_gy,mb_mr,mb_rq,a_name) "
                "values ('MB9001','办公配置',62.75,62.75,'',0,0,?,'admin')",
            { today() });
        int order = 1;
        // The same two lines serve the sheet and the template: 2 x 12.5 + 1 x 37.75 = 62.75, the
        // amount written in both heads above.
        for (const auto& [goods, qty, price] : { std::tuple { "G1", 2.0, 12.5 }, std::tuple { "G2", 1.0, 37.75 } }) {
            // Both inserts take these five values in the same order, so they can share one list;
            // order++ runs once per line and numbers the sheet and the template alike.
            const kav::Params v { QString::fromLatin1(goods), price, qty, qty * price, order++ };
            db.exec("insert into qmv_pzzcnr (gl_djh,gc_sn,g_sn,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,a_name) "
                    "values ('XS9001','1000',?,?,?,?,?,'','admin')",
                v);
            db.exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) "
                    "values ('MB9001','1000',?,?,?,?,?,'')",
                v);
        }
    }

    // Runs `print` and returns the texts of every page of the preview it shows.
    QStringList printed(const std::function<void()>& print)
    {
        QStringList texts;
        bool shown = false;
        // Set up before print() is called, because that call does not return until the preview is
        // closed.
        onModal<kav::ReportPreview>([&](kav::ReportPreview* pv) {
            shown = true;
            kav::Report& r = pv->report();
            // The pages have to be prepared before their texts can be read, and prepare() gives
            // their number.
            const int pages = r.prepare();
            for (int p = 0; p < pages; ++p)
                texts << r.pageTexts(p);
            pv->reject();
        });
        print();
        // Without a preview the list would be empty, and a test that expects some text to be
        // absent would pass for the wrong reason.
        EXPECT_TRUE(shown) << "no preview";
        return texts;
    }
};

// One list print of a window: how it opens, which view it shows, the print
// command, and a column whose sum the print shows beside the row count.
struct ListPrint {
    const char* name;
    // Returns a new window without a parent; the caller owns it.
    std::function<QDialog*(kav::Session&, kav::Prompt*)> open;
    // Switches the window to the view and returns its grid, which still belongs to the window. It
    // must run before print.
    std::function<kav::DataGrid*(QDialog*)> view;
    std::function<void(QDialog*)> print;
    // A field name in the grid's rows, not a caption.
    const char* total;
    bool quantity = false; // the total is a quantity (printed with up to four decimals)
    const char* narrow = "g_sn"; // a column the grid's filter row narrows the list on
    // The print of one document (a sheet, a template) beside the grid of its
    // lines: the template prints the lines without a count, and the print
    // stays the whole document whatever the grid's filter row shows.
    bool document = false;
    // The print lists every row of the window's last query: the grid's
    // filter row does not narrow it.
    bool dataSet = false;
};

// googletest finds this overload through the argument's namespace, so it has to stay beside
// ListPrint. Without it a failure would show the parameter as raw bytes.
void PrintTo(const ListPrint& c, std::ostream* os)
{
    *os << c.name;
}

// The cast is unchecked. It holds because the open, view and print functions of one ListPrint are
// written for the same window class.
template <class W> W* as(QDialog* d)
{
    return static_cast<W*>(d);
}

kav::DataGrid* accountDocs(QDialog* d)
{
    return as<kav::AccountDocList>(d)->cxGrid1View;
}

// The kind is passed as a function and called when the window is opened, not while kPrints is
// being initialised. The filter column is gl_djh, the document number, instead of the default
// g_sn.
ListPrint accountList(const char* name, const kav::AccountDocKind& (*kind)(), const char* total)
{
    return { name,
        [kind](kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::AccountDocList(s, kind(), nullptr, p); },
        accountDocs, [](QDialog* d) { as<kav::AccountDocList>(d)->btn_PrinClick(); }, total, false, "gl_djh" };
}

// The view number picks the button: 0 单据表, 1 汇总表, 2 明细表. The lambdas capture by value, since they
// are called long after this function has returned.
ListPrint statement(const char* name, const kav::StatementKind& (*kind)(), int view, const char* total,
    const char* narrow, bool quantity = false)
{
    return { name,
        [kind](
            kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::PartyStatementForm(s, kind(), nullptr, p); },
        [view](QDialog* d) {
            // currentGrid() depends on the button chosen, so the click has to come first.
            auto* f = as<kav::PartyStatementForm>(d);
            (view == 0 ? f->rDjb : view == 1 ? f->rHzb : f->rMxb)->click();
            return f->currentGrid();
        },
        [](QDialog* d) { as<kav::PartyStatementForm>(d)->btn_PrinClick(); }, total, quantity, narrow };
}

// Serves the two windows that have a tab of pending entries and a tab of approved ones. View 0 is
// the pending list; 1 and 2 are the detail and the summary on the second tab.
template <class W> ListPrint twoPages(const char* name, int view, const char* total, const char* narrow)
{
    return { name, [](kav::Session& s, kav::Prompt* p) -> QDialog* { return new W(s, nullptr, p); },
        [view](QDialog* d) {
            auto* w = as<W>(d);
            w->tabs->setCurrentIndex(view == 0 ? 0 : 1);
            if (view == 1)
                w->rMxb->click();
            else if (view == 2)
                w->rHzb->click();
            // The two classes name their grids differently. if constexpr drops the branch of the
            // other class at compile time; with a plain if both would have to compile for either
            // class.
            if constexpr (std::is_same_v<W, kav::TF_Xjyh>)
                return view == 0 ? w->cxGrid2View : view == 1 ? w->cxGrid3View : w->cxGrid1View;
            else
                return view == 0 ? w->gridPending : view == 1 ? w->gridDetail : w->gridSummary;
        },
        [view](QDialog* d) {
            // The pending list has a print command of its own, while the detail and the summary
            // share the second one, which goes by the view chosen before.
            if constexpr (std::is_same_v<W, kav::TF_Xjyh>)
                view == 0 ? as<W>(d)->btn_PrinClick() : as<W>(d)->btn_Prin2Click();
            else
                view == 0 ? as<W>(d)->btn_PrinClick() : as<W>(d)->cxButton2Click();
        },
        total, false, narrow };
}

// The form name is both the label and the key to the kind of statistics. It must be one that
// findLedgerStatsKind knows, because the result is dereferenced at once. These prints set dataSet,
// so the filter row is expected to leave them unchanged.
ListPrint ledgerStats(const char* form, bool summary, const char* total, bool quantity = false)
{
    return { form,
        [form](kav::Session& s, kav::Prompt* p) -> QDialog* {
            return new kav::LedgerStatsForm(s, *kav::findLedgerStatsKind(QString::fromLatin1(form)), nullptr, p);
        },
        [summary](QDialog* d) {
            auto* f = as<kav::LedgerStatsForm>(d);
            if (summary)
                f->rHzb->click();
            return summary ? f->summaryGrid : f->grid;
        },
        [](QDialog* d) { as<kav::LedgerStatsForm>(d)->btn_PrinClick(); }, total, quantity, "g_sn", false, true };
}

// Views 0 to 2 are tabs inside the first page, and their number is the tab index; 3 and 4 are the
// two commission tables on the second page.
ListPrint salesperson(const char* name, int view, const char* total, const char* narrow)
{
    return { name, [](kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::TF_Ywyxstj(s, nullptr, p); },
        [view](QDialog* d) {
            auto* w = as<kav::TF_Ywyxstj>(d);
            if (view < 3) {
                w->cxPage->setCurrentIndex(0);
                w->cxPage2->setCurrentIndex(view);
                return w->activeGrid();
            }
            // The page is changed before the button is pressed, as a user would do it, and the
            // grid is then named outright instead of asking activeGrid().
            w->cxPage->setCurrentIndex(1);
            (view == 3 ? w->rBg : w->rLr)->click();
            return view == 3 ? w->cxGrid4View : w->cxGrid41View;
        },
        [](QDialog* d) { as<kav::TF_Ywyxstj>(d)->btn_PrinClick(); }, total, false, narrow };
}

// The repair workbench: the open orders (view -1) or a view of the archived
// orders (单据表, 配件明细表, 自购材料表).
ListPrint repairs(const char* name, int view, const char* total, const char* narrow)
{
    return { name, [](kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::TF_Wxgl(s, nullptr, p); },
        [view](QDialog* d) {
            auto* w = as<kav::TF_Wxgl>(d);
            // The open orders need no change of tab or view.
            if (view < 0)
                return w->cxGrid11View;
            // archivedGrid() follows the button pressed here, so the choice has to be made before
            // the grid is fetched.
            w->tabs->setCurrentIndex(1);
            (view == 0 ? w->rDjb : view == 1 ? w->rMxb : w->rZgb)->click();
            return w->archivedGrid();
        },
        [view](QDialog* d) { view < 0 ? as<kav::TF_Wxgl>(d)->btn_PrinClick() : as<kav::TF_Wxgl>(d)->btn_Prin2Click(); },
        total, false, narrow };
}

// The position in this table becomes the test's name, so a new entry in the middle renames those
// after it. Entries that leave off the last fields get the defaults of ListPrint, among them g_sn
// as the column to filter on.
const ListPrint kPrints[] = {
    accountList("TF_Yskdj", kav::receivableKind, "k_yfje"),
    accountList("TF_Yfkdj", kav::payableKind, "k_yfje"),
    accountList("TF_Ysksk", kav::receiptKind, "k_sfje"),
    accountList("TF_Yfkfk", kav::paymentKind, "k_sfje"),
    statement("TF_Yskgl 单据表", kav::receivableStatement, 0, "k_sfje", "gl_djh"),
    statement("TF_Yskgl 汇总表", kav::receivableStatement, 1, "wfje", "k_ghskh"),
    statement("TF_Yskgl 明细表", kav::receivableStatement, 2, "fsje", "k_ghskh"),
    statement("TF_Yfkgl 单据表", kav::payableStatement, 0, "k_yfje", "gl_djh"),
    statement("TF_Yfkgl 汇总表", kav::payableStatement, 1, "yfje", "k_ghskh"),
    statement("TF_Yfkgl 明细表", kav::payableStatement, 2, "fsje", "k_ghskh"),
    twoPages<kav::TF_Fyjsr>("TF_Fyjsr 待审核", 0, "fy_je", "gl_djh"),
    twoPages<kav::TF_Fyjsr>("TF_Fyjsr 明细表", 1, "fy_je", "gl_djh"),
    twoPages<kav::TF_Fyjsr>("TF_Fyjsr 汇总表", 2, "fyje", "fy_lx"),
    twoPages<kav::TF_Xjyh>("TF_Xjyh 待审核", 0, "xj_je", "gl_djh"),
    twoPages<kav::TF_Xjyh>("TF_Xjyh 明细表", 1, "xj_je", "gl_djh"),
    twoPages<kav::TF_Xjyh>("TF_Xjyh 汇总表", 2, "sfje", "xj_kmmc"),
    { "TF_Kccx", [](kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::TF_Kccx(s, nullptr, p); },
        [](QDialog* d) { return as<kav::TF_Kccx>(d)->grid1; }, [](QDialog* d) { as<kav::TF_Kccx>(d)->btn_PrinClick(); },
        "kczje" },
    { "TF_Sjtx", [](kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::TF_Sjtx(s, nullptr, p); },
        [](QDialog* d) { return as<kav::TF_Sjtx>(d)->gridKc; }, [](QDialog* d) { as<kav::TF_Sjtx>(d)->btnPrinClick(); },
        "kc", true },
    { "TF_Qmvhz", [](kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::TF_Qmvhz(s, nullptr, p); },
        [](QDialog* d) { return as<kav::TF_Qmvhz>(d)->grid; },
        [](QDialog* d) { as<kav::TF_Qmvhz>(d)->btn_PrinClick(); }, "rkzje" },
    { "TF_Qmvmx", [](kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::TF_Qmvmx(s, nullptr, p); },
        [](QDialog* d) { return as<kav::TF_Qmvmx>(d)->grid; },
        [](QDialog* d) { as<kav::TF_Qmvmx>(d)->btn_PrinClick(); }, "ckje" },
    salesperson("TF_Ywyxstj 销售单据表", 0, "yfje", "djh"),
    salesperson("TF_Ywyxstj 销售商品汇总", 1, "zje", "g_sn"),
    salesperson("TF_Ywyxstj 销售商品明细", 2, "gl_zje", "g_sn"),
    salesperson("TF_Ywyxstj 提成汇总表", 3, "hz_ckzje", "hz_flag"),
    salesperson("TF_Ywyxstj 提成明细表", 4, "tcje", "dsort"),
    ledgerStats("TF_Fhcb", false, "zje"),
    ledgerStats("TF_Fhcb", true, "zje"),
    ledgerStats("TF_Xsmltj", false, "xslr"),
    ledgerStats("TF_Xsmltj", true, "zlr"),
    ledgerStats("TF_Fhdzd", false, "gl_zje"),
    ledgerStats("TF_Shdzd", false, "gl_zje"),
    ledgerStats("TF_Rktj", false, "gl_zje"),
    ledgerStats("TF_Rkthtj", false, "gl_zje"),
    ledgerStats("TF_Cktj", false, "gl_zje"),
    ledgerStats("TF_Cktktj", false, "gl_zje"),
    repairs("TF_Wxgl 维修单", -1, "wx_hjfy", "gl_djh"),
    repairs("TF_Wxgl 单据表", 0, "wx_hjfy", "gl_djh"),
    repairs("TF_Wxgl 配件明细表", 1, "wx_zje", "g_sn"),
    repairs("TF_Wxgl 自购材料表", 2, "wx_clje", "gl_djh"),
    { "TF_Qtdjcx", [](kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::TF_Qtdjcx(s, nullptr, p); },
        [](QDialog* d) { return as<kav::TF_Qtdjcx>(d)->cxGrid12View; },
        [](QDialog* d) { as<kav::TF_Qtdjcx>(d)->btn_YulanClick(); }, "pz_zje", false, "g_sn", true },
    { "TF_Mbgl", [](kav::Session& s, kav::Prompt* p) -> QDialog* { return new kav::TF_Mbgl(s, nullptr, p); },
        [](QDialog* d) { return as<kav::TF_Mbgl>(d)->cxGrid12View; },
        [](QDialog* d) { as<kav::TF_Mbgl>(d)->btnPreviewClick(); }, "mb_zje", false, "g_sn", true },
};

// The shared fixture already derives from googletest's Test, so WithParamInterface adds just the
// parameter; TestWithParam would bring in a second Test base.
class ListPrintTest : public ListPrintsTest, public ::testing::WithParamInterface<ListPrint> {
protected:
    // The print shows as many rows as the grid (`rows`, when given: as the
    // grid showed before it was narrowed) and the sum of `c.total` over them.
    void expectPrintMatches(const ListPrint& c, QDialog* w, kav::DataGrid* g, const kav::Rows* rows = nullptr)
    {
        double sum = 0;
        // With rows given, both the count and the sum come from the saved list and not from the
        // narrowed grid.
        const int count = rows ? rows->size() : g->rowCount();
        for (int i = 0; i < count; ++i)
            sum += (rows ? rows->text(i, QString::fromLatin1(c.total)) : g->text(i, QString::fromLatin1(c.total)))
                       .toDouble();
        // The sum is rounded after adding, so small binary remainders do not reach the text.
        // Amounts have two fixed decimals, as in 130.50; quantities do not.
        const QString total
            = c.quantity ? kav::numberText(kav::roundTo(sum, 4)) : QString::number(kav::roundTo(sum, 2), 'f', 2);
        const QStringList texts = printed([&] { c.print(w); });
        // A template prints no row count, so the goods names of the grid are looked for instead.
        // The page texts are joined first because a name may be part of a longer text.
        if (c.document) {
            const QString all = texts.join('|');
            for (int i = 0; i < g->rowCount(); ++i)
                EXPECT_TRUE(all.contains(g->text(i, QStringLiteral("g_name")))) << all.toStdString();
        } else {
            EXPECT_TRUE(texts.contains(QStringLiteral("共%1条").arg(count)))
                << count << " rows; printed: " << texts.join('|').toStdString();
        }
        // The list is searched for a whole text equal to the total, so 20.25 is not found inside
        // 120.25.
        EXPECT_TRUE(texts.contains(total))
            << "total " << total.toStdString() << "; printed: " << texts.join('|').toStdString();
    }
};

TEST_P(ListPrintTest, PrintsTheRowsItsGridShows)
{
    const ListPrint c = GetParam();
    SCOPED_TRACE(c.name);
    // The window is owned here and goes away with the test, and its grid with it; g must not be
    // used beyond that.
    std::unique_ptr<QDialog> w(c.open(set.session(), &prompt));
    w->show();
    kav::DataGrid* g = c.view(w.get());
    // With a single row a print of the first row alone would pass unnoticed, and the filter would
    // have nothing to take away.
    ASSERT_GE(g->rowCount(), 2);
    expectPrintMatches(c, w.get(), g);
    // The print of one document ignores the filter row, so the narrowing below does not apply to
    // it.
    if (c.document)
        return;

    // Narrowed to the rows of one value, the print follows the grid, or
    // still lists every row of the query.
    const kav::Rows all = g->model()->allRows();
    const QString field = QString::fromLatin1(c.narrow);
    // The value is taken from the first row, so the filter is sure to have a row that fits it.
    const QString value = g->text(0, field);
    g->setColumnFilterText(field, value);
    ASSERT_GE(g->rowCount(), 1);
    if (c.dataSet) {
        // If the filter left the grid as it was, a print that follows the grid and one that lists
        // the whole query would look the same.
        ASSERT_LT(g->rowCount(), all.size()) << "the filter narrows nothing";
        expectPrintMatches(c, w.get(), g, &all);
    } else {
        expectPrintMatches(c, w.get(), g);
    }
}

// Test names may hold letters, digits and underscores alone, while the names in the table have
// spaces and Chinese text and some occur twice. The index gives names that are valid and distinct.
INSTANTIATE_TEST_SUITE_P(Windows, ListPrintTest, ::testing::ValuesIn(kPrints),
    [](const ::testing::TestParamInfo<ListPrint>& i) { return "p" + std::to_string(i.index); });

// The commission tables hold back what goods cost from an operator without
// the cost-price right: the summary's 销售毛利/可提成毛利 and the detail's
// 提成毛利. Their prints bind the same rows, so the held-back figures must
// print empty while the rest of each row still prints.
TEST_F(ListPrintsTest, TheCommissionPrintsLeaveOutWhatTheGridHoldsBack)
{
    // G2 gives its salesperson a share of its profit.
    set.db().exec("update qmv_goods set g_tclb=3 where g_sn='G2'");
    for (const bool summary : { true, false }) {
        SCOPED_TRACE(summary ? "提成汇总表" : "提成明细表");
        const QStringList held = summary ? QStringList { "hz_rksl", "hz_rkzje" } : QStringList { "gl_lr" };
        // Builds a new window for each run, after the right has been set in the session. Given a
        // list, it also collects the figures that should later be missing.
        const auto print = [&](bool cost, QStringList* heldTexts) {
            set.session().settings.canSeeCbj = cost;
            kav::TF_Ywyxstj w(set.session(), nullptr, &prompt);
            w.show();
            w.cxPage->setCurrentIndex(1);
            (summary ? w.rBg : w.rLr)->click();
            kav::DataGrid* g = summary ? w.cxGrid4View : w.cxGrid41View;
            EXPECT_GE(g->rowCount(), 1);
            const kav::Rows rows = g->model()->allRows();
            // A null heldTexts ends the loop at once. Zeros are passed over, since a 0 may well
            // stand in some other cell of the print and would prove nothing.
            for (int i = 0; heldTexts && i < rows.size(); ++i)
                for (const QString& f : held)
                    if (rows.text(i, f).toDouble() != 0)
                        *heldTexts << rows.text(i, f);
            return printed([&] { w.btn_PrinClick(); }).join('|');
        };
        QStringList figures;
        // The run with the right comes first, because it supplies the figures that the second run
        // is searched for.
        const QString withRight = print(true, &figures);
        ASSERT_FALSE(figures.isEmpty()) << "the day gives no figure to hold back";
        const QString without = print(false, nullptr);
        set.session().settings.canSeeCbj = true;
        // The salesperson's code must still be printed; otherwise an empty print would pass for
        // one that holds the figures back.
        EXPECT_TRUE(without.split('|').contains("100001")) << without.toStdString();
        bool shownWithRight = false;
        for (const QString& f : figures) {
            const double v = f.toDouble();
            // The figure is tried in several spellings, so the check does not rest on the print's
            // number format: 6.5 is looked for as 6.5 and as 6.50.
            for (const QString& t : { QString::number(v), QString::number(v, 'f', 2), kav::numberText(v) }) {
                shownWithRight = shownWithRight || withRight.split('|').contains(t);
                EXPECT_FALSE(without.split('|').contains(t)) << t.toStdString() << " in " << without.toStdString();
            }
        }
        // Shows that the spellings do match the print when the right is given. Without this, their
        // absence from the other print would mean little.
        EXPECT_TRUE(shownWithRight) << withRight.toStdString();
    }
}

// The registration, receipt and payment lists print their 审核 column as
// their grid shows it: the mark for an approved document, nothing for a
// pending one, never the stored "True" / "False".
TEST_F(ListPrintsTest, TheApprovalFlagPrintsAsTheListShowsIt)
{
    for (const auto kind : { kav::receivableKind, kav::payableKind, kav::receiptKind, kav::paymentKind }) {
        SCOPED_TRACE(kind().listTemplate.toStdString());
        // SetUp leaves two pending documents of each kind. Approving the one with the lowest id
        // gives the list one of either state, and it must be done before the window reads the
        // rows.
        set.db().exec("update qmv_ysyfk_dj set k_check=1 where id=(select min(id) from qmv_ysyfk_dj where k_djlx=?)",
            { kind().code });
        kav::AccountDocList w(set.session(), kind(), nullptr, &prompt);
        w.show();
        ASSERT_GE(w.cxGrid1View->rowCount(), 2);
        const QStringList texts = printed([&] { w.btn_PrinClick(); });
        EXPECT_FALSE(texts.contains("True") || texts.contains("False")) << texts.join('|').toStdString();
        // The number of approved rows is taken from the grid's stored values and then compared
        // with the number of marks printed, so a mark on the pending row fails as surely as a
        // missing one.
        int approved = 0;
        for (int i = 0; i < w.cxGrid1View->rowCount(); ++i)
            approved += kav::isTrueValue(w.cxGrid1View->text(i, "k_check")) ? 1 : 0;
        EXPECT_GE(approved, 1);
        EXPECT_EQ(texts.count(QStringLiteral("√")), approved) << texts.join('|').toStdString();
    }
}

// The receivables and payables 明细表 open each party with its earlier
// balance and close it with its closing balance: the print's total under
// the amount column adds the rows of the period, not the balances.
TEST_F(ListPrintsTest, TheStatementDetailPrintTotalsThePeriodNotTheBalances)
{
    for (const auto kind : { kav::receivableStatement, kav::payableStatement }) {
        SCOPED_TRACE(kind().detailTemplate.toStdString());
        kav::PartyStatementForm w(set.session(), kind(), nullptr, &prompt);
        w.show();
        w.rMxb->click();
        const kav::Rows rows = w.currentGrid()->model()->allRows();
        double period = 0, balances = 0;
        // Rows with dsort "2" are entries of the period; the others are opening and closing
        // balances. The conditional picks which of the two sums the amount is added to.
        for (int i = 0; i < rows.size(); ++i)
            (rows.text(i, "dsort") == "2" ? period : balances) += rows.number(i, "gl_zje");
        // With balances of 0 a total that wrongly included them would come out the same.
        ASSERT_NE(kav::roundTo(balances, 2), 0) << "the day has no balance to leave out";
        const QStringList texts = printed([&] { w.btn_PrinClick(); });
        // The total is found by its place after the row count, since the same amount could stand
        // elsewhere on the page. indexOf gives -1 when the count is not printed, which the next
        // check catches.
        const int count = int(texts.indexOf(QStringLiteral("共%1条").arg(rows.size())));
        ASSERT_GE(count, 0) << texts.join('|').toStdString();
        // The count, eight empty cells, the quantity's total, the amount's.
        ASSERT_LT(count + 10, texts.size());
        EXPECT_EQ(texts[count + 10], QString::number(kav::roundTo(period, 2), 'f', 2)) << texts.join('|').toStdString();
    }
}

// A search limits the query itself, unlike the filter row in the parameterised test, and the print
// must follow that limit too.
TEST_F(ListPrintsTest, TheStockPrintAfterAFindListsTheGoodsFound)
{
    kav::TF_Kccx w(set.session(), nullptr, &prompt);
    w.show();
    ASSERT_EQ(w.grid1->rowCount(), 2);
    kav::StockFind find;
    // The comparison is strict: G1 with 3 on hand drops out and G2 with 4 stays.
    find.op = ">";
    find.quantity = 3;
    w.setFind(find, {});
    ASSERT_EQ(w.grid1->rowCount(), 1);
    EXPECT_EQ(w.grid1->text(0, "g_sn"), "G2");
    const QStringList texts = printed([&] { w.btn_PrinClick(); });
    EXPECT_TRUE(texts.contains("共1条")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("G2"));
    // The code is compared with whole texts, so this fails if G1 is printed in a cell by itself.
    EXPECT_FALSE(texts.contains("G1"));
}

} // namespace
