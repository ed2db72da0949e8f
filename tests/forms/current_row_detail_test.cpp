// Whatever a window shows beside a list of its rows (the lines below a
// document, a caption, figures) is that of the row the list stands on,
// however the row became current: a click, a key, a sort by a header, a
// filter, a refill. Every list of every registered window (each page and
// view), and of the pickers and dialogs a document window's entry tab opens,
// is driven so; the reference is what a click on the current row shows.
#include "window_walk.h"

#include "core/system_settings.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <iostream>

namespace kavtest {

namespace {


// A row as the list shows it: every column's text.
QString rowText(kav::DataGrid* g, int row)
{
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        out << g->model()->displayText(row, c);
    return out.join(QLatin1Char('|'));
}

// Everything `d` shows outside the list `list`: the other lists (their first
// rows and footers), the labels and the boxes.
QString shownBeside(QDialog* d, kav::DataGrid* list)
{
    QStringList out;
    const auto outside = [&](QWidget* w) { return w->isVisibleTo(d) && w != list && !list->isAncestorOf(w); };
    for (kav::DataGrid* g : d->findChildren<kav::DataGrid*>()) {
        if (!outside(g))
            continue;
        out << nameOf(g) + QStringLiteral(" rows ") + QString::number(g->rowCount());
        for (int r = 0; r < std::min(g->rowCount(), 30); ++r)
            out << rowText(g, r);
        for (int c = 0; c < g->model()->columnCount(); ++c)
            out << g->model()->footerText(c);
    }
    for (QLabel* l : d->findChildren<QLabel*>())
        if (outside(l) && !qobject_cast<kav::DataGrid*>(l->parentWidget()))
            out << nameOf(l) + QLatin1Char('=') + l->text();
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
        if (outside(e))
            out << nameOf(e) + QLatin1Char('=') + e->text();
    return out.join(QLatin1Char('\n'));
}

// The first shown column of `g` a click selects without editing; -1 when none.
int clickableColumn(kav::DataGrid* g)
{
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->view()->isColumnHidden(c) && !(g->model()->flags(g->model()->index(0, c)) & Qt::ItemIsEditable))
            return c;
    return -1;
}

void clickRow(kav::DataGrid* g, int row, int column)
{
    const QModelIndex i = g->model()->index(row, column);
    g->view()->scrollTo(i);
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, g->view()->visualRect(i).center());
    QApplication::processEvents();
}

// What the window shows beside the list after a click on its current row.
QString shownAfterClickOnCurrent(QDialog* d, kav::DataGrid* g, int column)
{
    clickRow(g, g->currentRow(), column);
    return shownBeside(d, g);
}

void clickHeader(kav::DataGrid* g, int column)
{
    QHeaderView* h = g->view()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    QApplication::processEvents();
}

// Drives the list `g` of the window `d`: a click on its second and first
// rows tells whether something beside it follows its row (`followers`
// gets the list then); then a key, a sort by a header both ways, a filter of
// its filter row and a refill must each leave beside it what a click on the
// current row shows, and a sort must leave the record stood on current.
void driveList(const QString& where, QDialog* d, kav::DataGrid* g, QStringList& wrong, QStringList& followers)
{
    const int col = clickableColumn(g);
    if (col < 0 || !d->isVisible())
        return;
    const QString list = where + QLatin1Char(' ') + nameOf(g);
    clickRow(g, 1, col);
    const QString second = shownBeside(d, g);
    const QString secondRow = rowText(g, 1);
    clickRow(g, 0, col);
    const QString first = shownBeside(d, g);
    if (first == second || !d->isVisible())
        return;
    followers << list;
    const auto expectClickView = [&](const QString& step) {
        const QString shown = shownBeside(d, g);
        const QString byClick = shownAfterClickOnCurrent(d, g, col);
        if (shown != byClick)
            wrong << QStringLiteral("%1: after %2 on row %3 beside it shows\n  %4\nwhile a click on the row shows\n  %5")
                         .arg(list, step)
                         .arg(g->currentRow())
                         .arg(shown.left(400).replace(QLatin1Char('\n'), QLatin1String(" / ")),
                             byClick.left(400).replace(QLatin1Char('\n'), QLatin1String(" / ")));
    };
    // A key moves the row.
    QTest::keyClick(g->view(), Qt::Key_Down);
    QApplication::processEvents();
    if (g->currentRow() != 1 || shownBeside(d, g) != second)
        wrong << QStringLiteral("%1: after Down (row %2) beside it does not show what a click on row 1 shows")
                     .arg(list)
                     .arg(g->currentRow());
    // A sort by a header moves the record, which stays current, both ways.
    if (g->view()->horizontalHeader()->sectionsClickable() && g->view()->isSortingEnabled()) {
        for (int pass = 0; pass < 2; ++pass) {
            clickHeader(g, col);
            const int at = g->currentRow();
            if (at < 0 || rowText(g, at) != secondRow)
                wrong << QStringLiteral("%1: after a sort by \"%2\" the list stands on row %3 \"%4\", not on \"%5\"")
                             .arg(list, g->model()->headerData(col, Qt::Horizontal).toString())
                             .arg(at)
                             .arg(at < 0 ? QString() : rowText(g, at), secondRow);
            else if (shownBeside(d, g) != second)
                wrong << QStringLiteral("%1: after a sort beside it does not show the record's own").arg(list);
            expectClickView(QStringLiteral("a sort"));
        }
        g->clearSort();
        QApplication::processEvents();
        expectClickView(QStringLiteral("the sort undone"));
    }
    // The filter row narrows the list to the rows of the second's value.
    const QString field = g->model()->columns()[size_t(col)].field;
    const QString value = g->text(1, field);
    if (!value.isEmpty()) {
        clickRow(g, 0, col);
        g->setColumnFilterText(field, value);
        QApplication::processEvents();
        expectClickView(QStringLiteral("a filter"));
        g->setColumnFilterText(field, QString());
        QApplication::processEvents();
        expectClickView(QStringLiteral("the filter cleared"));
    }
    // A refill on another row.
    clickRow(g, 1, col);
    g->reload();
    QApplication::processEvents();
    expectClickView(QStringLiteral("a refill"));
}

void driveLists(const QString& where, QDialog* d, QStringList& wrong, QStringList& followers)
{
    for (kav::DataGrid* g : d->findChildren<kav::DataGrid*>())
        if (d->isVisible() && g->isVisibleTo(d) && g->isEnabled() && g->rowCount() >= 2)
            driveList(where, d, g, wrong, followers);
}

} // namespace

// The walk's documents, and two approved orders of each kind with lines
// of their own, and two products with materials, so that each list with
// something below holds two rows that differ.
class CurrentRowDetailTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        setting(QStringLiteral("cs_cs007"), QStringLiteral("1"));
        kav::loadSystemSettings(s());
        setting(QStringLiteral("cs_cs007"), QStringLiteral("1"));
        approvedOrders(db());
        db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P','A',1),('P','B',3),('S','A',2)");
        // A second document of each kind, of other goods, approved and pending.
        const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 10:00";
        stockIn("B", 40, 7, now);
        kav::ScriptedPrompt quiet;
        kav::checkSpxs(s(), quiet, sale("XS", now, { { "B", 12, 3, 1, -1, 7 } }, 36));
        kav::checkCgth(s(), quiet, purchase("CT", now, { { "B", 7, 2 } }, 14, "0"));
        kav::checkXsth(s(), quiet, sale("XT", now, { { "B", 12, 1, 1, -1, 7 } }, 12));
        const std::pair<QString, std::vector<Fields>> stock[] = {
            { "DB", { { { "g_sn", "B" }, { "db_sl", 2 }, { "db_zsl", 2 }, { "db_dj", 7 }, { "db_zje", 14 } } } },
            { "BS", { { { "g_sn", "B" }, { "bs_sl", 2 }, { "bs_dj", 7 }, { "bs_zje", 14 }, { "bs_note", "" } } } },
            { "BY", { { { "g_sn", "B" }, { "by_sl", 2 }, { "by_dj", 7 }, { "by_zje", 14 }, { "by_note", "" } } } },
        };
        for (const auto& [kind, lines] : stock) {
            kav::approveStockDocument(s(), quiet, kind, stockDoc(kind, now, {}, lines));
            stockDoc(kind, now, {}, lines);
        }
        kav::approveStockDocument(s(), quiet, "LY",
            stockDoc("LY", now, { { "de_sn", "100001" }, { "ly_zje", 14 } },
                { { { "g_sn", "B" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 7 }, { "ly_zje", 14 } } }));
        for (const char* kind : { "XS", "XT" })
            sale(kind, now, { { "B", 12, 2, 1, -1, 7 } }, 0);
        for (const char* kind : { "CJ", "CT" })
            purchase(kind, now, { { "B", 7, 2 } }, 0);
        sale("XT", QDate::currentDate().toString("yyyy-MM-dd") + " 08:00", { { "A", 9, 1, 1, -1, 5 } }, 0);
        purchase("CT", QDate::currentDate().toString("yyyy-MM-dd") + " 08:00", { { "A", 5, 1 } }, 0);
        // Two pending orders of each kind.
        db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_status,j_qk,j_note,a_name,j_jsfs,"
                  "j_kmmc,gl_djh2,j_checker,j_chkrq) select 'P'||gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,0,0,j_note,"
                  "a_name,j_jsfs,j_kmmc,gl_djh2,'','' from qmv_cgd");
        db().exec("insert into qmv_cgsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_qxsl,jh_dzl,jh_tax,jh_taxdj,jh_je,"
                  "jh_zje,jh_taxje,dw_name,g_sptm,a_name,id2) select 'P'||gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,0,0,jh_dzl,"
                  "jh_tax,jh_taxdj,jh_je,jh_zje,jh_taxje,dw_name,g_sptm,a_name,0 from qmv_cgsp where gl_djh like 'CD%'");
        db().exec("insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,ls_qk,"
                  "ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,gl_djh2,ls_yhje,ls_hkje,ls_th,ls_dhbz) select 'P'||gl_djh,kh_sn,"
                  "ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,0,0,'','',ls_jsfs,ls_kmmc,gl_djh2,ls_yhje,ls_hkje,"
                  "ls_th,ls_dhbz from qmv_xsd");
        db().exec("insert into qmv_xssp (gl_djh,g_sn,ls_dj,ls_sl,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zje,ls_dzl,ls_cksl,"
                  "dw_name,a_name,id2,ls_dhbz) select 'P'||gl_djh,g_sn,ls_dj,ls_sl,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zje,"
                  "ls_dzl,0,dw_name,a_name,0,0 from qmv_xssp where gl_djh like 'XD%'");
    }

public:
    // Purchase orders CD…0001 (A 2 at 5) and CD…0002 (B 3 at 7, P 1 at 6),
    // sales orders XD…0001 (A) and XD…0002 (B), approved and open, today.
    static void approvedOrders(kav::Db& db)
    {
        const QString day = QDate::currentDate().toString("yyyy-MM-dd");
        const QString ymd = QDate::currentDate().toString("yyMMdd");
        struct Line {
            const char* goods;
            double qty, price;
        };
        const std::vector<std::vector<Line>> orders { { { "A", 2, 5 } }, { { "B", 3, 7 }, { "P", 1, 6 } } };
        for (size_t n = 0; n < orders.size(); ++n) {
            const QString cd = QStringLiteral("CD%1000%2").arg(ymd).arg(n + 1);
            const QString xd = QStringLiteral("XD%1000%2").arg(ymd).arg(n + 1);
            double total = 0;
            for (const Line& l : orders[n]) {
                total += l.qty * l.price;
                db.exec("insert into qmv_cgsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_qxsl,jh_dzl,jh_tax,jh_taxdj,"
                        "jh_je,jh_zje,jh_taxje,dw_name,g_sptm,a_name,id2) values (?,?,?,?,?,0,0,1,0,?,?,?,0,'个','',"
                        "'admin',0)",
                    { cd, l.goods, l.price, l.qty, l.qty, l.price, l.qty * l.price, l.qty * l.price });
                db.exec("insert into qmv_xssp (gl_djh,g_sn,ls_dj,ls_sl,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zje,ls_dzl,"
                        "ls_cksl,dw_name,a_name,id2,ls_dhbz) values (?,?,?,?,?,0,?,0,?,1,0,'个','admin',0,0)",
                    { xd, l.goods, l.price, l.qty, l.qty * l.price, l.price, l.qty * l.price });
            }
            db.exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_status,j_qk,j_note,a_name,"
                    "j_jsfs,j_kmmc,gl_djh2,j_checker,j_chkrq) values (?,'100001','100001','100001',?,?,0,1,0,?,'admin',1,"
                    "'','','admin',?)",
                { cd, day + QStringLiteral(" 09:0%1").arg(n), total, QStringLiteral("订单%1").arg(n + 1), day });
            db.exec("insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
                    "ls_qk,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,gl_djh2,ls_yhje,ls_hkje,ls_th,ls_dhbz) values (?,"
                    "'100001','100001',?,?,0,'100001',?,'admin',1,0,'admin',?,0,'','',0,0,0,0)",
                { xd, day + QStringLiteral(" 09:0%1").arg(n), total, QStringLiteral("订单%1").arg(n + 1), day });
        }
        db.exec("update qmv_cgsp set id2=id");
        db.exec("update qmv_xssp set id2=id");
    }
};

TEST_F(CurrentRowDetailTest, WhatEveryListShowsBesideItFollowsItsCurrentRow)
{
    QStringList wrong, followers, unopened;
    const int walked = walkWindows(
        s(), &prompt, [&](const QString& where, QDialog* d, QWidget*) { driveLists(where, d, wrong, followers); },
        unopened, [&](const QString& name, QDialog* d) {
            walkEntryDialogs(name, d, s(), [&](const QString& where, QDialog* shown) {
                if (shown != d)
                    visitStates(where, shown, [&](const QString& w, QDialog* o, QWidget*) {
                        driveLists(w, o, wrong, followers);
                    });
            });
        });
    EXPECT_GT(walked, 50);
    std::cout << "lists with something beside them that follows the row:\n"
              << followers.join(QLatin1Char('\n')).toStdString() << '\n';
    // The lists named in the brief are among them.
    for (const char* must : { "TF_Cgd/采购订单查询", "TF_Cgjh_ImportDD", "TF_Cgjh/导入订单" }) {
        bool seen = false;
        for (const QString& f : followers)
            seen = seen || f.startsWith(QString::fromUtf8(must));
        EXPECT_TRUE(seen) << must;
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

} // namespace kavtest
