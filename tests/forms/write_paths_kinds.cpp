// Write paths of the two-PC walk: orders, stocktakes, department returns, losses, cash and expenses, registrations,
// repair orders.
#include "write_paths_walk.h"

#include "accounts/account_docs.h"
#include "accounts/cash_entries.h"
#include "accounts/cash_journal.h"
#include "accounts/expenses.h"
#include "frontdesk/wxgl_editor.h"
#include "frontdesk/wxgl_lines.h"
#include "frontdesk/wxgl_orders.h"
#include "posting/approval/approve_payments.h"
#include "posting/kinds/posting_kind.h"
#include "reports/forms/qmv_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace kavtest::writepaths {

namespace {

// A document of `kind` that `newOne` saves pending on the walk's set, with a
// note its dialogs show; the only pending one of its kind (a command over
// the whole list acts on it alone), or approved.
Target documentOf(const QString& kind, std::function<QString(WalkTest&)> newOne, bool approved)
{
    Target t = approved ? approvedDoc(kind) : pendingDoc(kind);
    t.make = [kind, newOne, approved](WalkTest& w) {
        const kav::PostingKind& k = kav::postingKind(kind);
        if (!approved) {
            w.db().exec(QStringLiteral("delete from %1 where gl_djh in (select gl_djh from %2 where %3=0)")
                            .arg(k.lineTable, k.headerTable, k.statusCol));
            w.db().exec(QStringLiteral("delete from %1 where %2=0").arg(k.headerTable, k.statusCol));
        }
        const QString number = newOne(w);
        w.db().exec(
            QStringLiteral("update %1 set %2='原备注' where gl_djh=?").arg(k.headerTable, k.noteCol), { number });
        if (approved)
            approveDoc(w, kind, number);
        return number;
    };
    return t;
}

// A count of goods A: 45 counted where the book says 50.
QString newCount(WalkTest& w)
{
    return w.stockDoc(QStringLiteral("PD"), today(), {},
        { { { "g_sn", "A" }, { "pd_sl", 45 }, { "kc_sl", 50 }, { "kc_zsl", 50 }, { "pd_dj", 5 }, { "pd_zje", -25 } } });
}

// A department return of one piece drawn from the line of an approved
// requisition of two.
QString newDeptReturn(WalkTest& w)
{
    const QString ly
        = w.stockDoc(QStringLiteral("LY"), today(), { { "de_sn", "100001" }, { "ly_zje", 10 }, { "ly_flag", 1 } },
            { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 10 },
                { "ly_flag", 1 } } });
    approveDoc(w, QStringLiteral("LY"), ly);
    const QString line = w.text(QStringLiteral("select id from qmv_bmlysp where gl_djh=?"), { ly });
    return w.stockDoc(QStringLiteral("LT"), today(), { { "de_sn", "100001" }, { "ly_zje", -5 }, { "ly_flag", -1 } },
        { { { "g_sn", "A" }, { "ly_sl", 1 }, { "ly_zsl", 1 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 5 },
            { "id2", line }, { "ly_flag", -1 } } });
}

// An approved order of `kind` (CD, XD) put to use: a bill of the day drawn
// from its line, approved.
Target approvedOrder(const QString& kind)
{
    Target t = approvedDoc(kind);
    t.noUse.clear();
    t.use = [kind](WalkTest& w, const QString& number) {
        const bool purchase = kind == QLatin1String("CD");
        const QString line = w.text(QStringLiteral("select id from %1 where gl_djh=?")
                                        .arg(purchase ? QStringLiteral("qmv_cgsp") : QStringLiteral("qmv_xssp")),
            { number });
        const QString bill = purchase ? w.purchase(QStringLiteral("CJ"), today(), { { "A", 9, 1 } }, 0)
                                      : w.sale(QStringLiteral("XS"), today(), { { "A", 9, 1, 1, -1, 5 } }, 0);
        w.db().exec(QStringLiteral("update %1 set id3=?,gl_djh2=? where gl_djh=?")
                        .arg(purchase ? QStringLiteral("qmv_jhsp") : QStringLiteral("qmv_lsxssp")),
            { line, number, bill });
        approveDoc(w, purchase ? QStringLiteral("CJ") : QStringLiteral("XS"), bill);
    };
    return t;
}

// A record of the accounts' tables: `newOne` saves it pending (with a note
// the lists show), `approve` approves it; the other pending ones of its kind
// are gone first (a command over the whole list acts on it alone).
Target accountsRow(const QString& table, const QString& noteCol, const QString& clearPending,
    std::function<QString(WalkTest&)> newOne, std::function<void(WalkTest&, const QString&)> approve, bool approved)
{
    Target t;
    t.table = table;
    t.numberCol = QStringLiteral("gl_djh");
    t.changeCol = noteCol;
    t.changeValue = QStringLiteral("另一台电脑的备注");
    t.make = [=](WalkTest& w) {
        w.db().exec(clearPending);
        const QString number = newOne(w);
        if (approved)
            approve(w, number);
        return number;
    };
    if (approved) {
        t.noUse = QStringLiteral("an approved entry is in use already (posted)");
    } else {
        // Put to use: approved (posted) by the other PC.
        t.use = approve;
    }
    return t;
}

QString handlerName(WalkTest& w)
{
    return w.text(QStringLiteral("select u_name from qmv_user where u_sn='100001'"));
}

// A payment of 25 out of the cash account.
Target cashEntry(bool approved)
{
    return accountsRow(
        QStringLiteral("qmv_xjyh"), QStringLiteral("xj_note"), QStringLiteral("delete from qmv_xjyh where xj_chk='0'"),
        [](WalkTest& w) {
            kav::ScriptedPrompt quiet;
            const auto n = kav::CashEntries(w.s(), quiet)
                               .addPayment({ kav::CashEntries::Direction::Out, QStringLiteral("现金"), 25,
                                   handlerName(w), QDate::currentDate(), QStringLiteral("原备注") });
            if (!n)
                throw std::runtime_error("cash entry not saved: " + quiet.texts().join('|').toStdString());
            return *n;
        },
        [](WalkTest& w, const QString& number) {
            kav::ScriptedPrompt quiet;
            kav::CashJournal(w.s(), quiet).checkDj(number);
        },
        approved);
}

// An expense of 40 paid from the cash account.
Target expense(bool approved)
{
    return accountsRow(
        QStringLiteral("qmv_yyfy"), QStringLiteral("fy_note"), QStringLiteral("delete from qmv_yyfy where fy_chk='0'"),
        [](WalkTest& w) {
            kav::ScriptedPrompt quiet;
            const QString type = w.text(QStringLiteral("select fy_lx from qmv_fylx where fy_fx=0 order by id limit 1"));
            const auto n
                = kav::Expenses(w.s(), quiet)
                      .add({ kav::Expenses::Kind::Expense, type, 40, QStringLiteral("100001"), QStringLiteral("100001"),
                          QStringLiteral("现金"), QStringLiteral("原备注"), QDate::currentDate() });
            if (!n)
                throw std::runtime_error("expense not saved: " + quiet.texts().join('|').toStdString());
            return *n;
        },
        [](WalkTest& w, const QString& number) {
            kav::ScriptedPrompt quiet;
            kav::Expenses(w.s(), quiet).checkDj(number);
        },
        approved);
}

// A receivable (YS) or payable (YF) registration of 30 on the default party.
Target registration(const QString& kind)
{
    return accountsRow(
        QStringLiteral("qmv_ysyfk_dj"), QStringLiteral("k_note"),
        QStringLiteral("delete from qmv_ysyfk_dj where k_check=0 and k_djlx='%1'").arg(kind),
        [kind](WalkTest& w) {
            kav::ScriptedPrompt quiet;
            const bool ys = kind == QLatin1String("YS");
            const QString party = w.text(ys ? QStringLiteral("select kh_name from qmv_khxx where kh_sn='100001'")
                                            : QStringLiteral("select ghs_name from qmv_ghsxx where ghs_sn='100001'"));
            const auto n = kav::AccountDocs(w.s(), quiet, ys ? kav::receivableKind() : kav::payableKind())
                               .save({ {}, QStringLiteral("100001"), party, QDate::currentDate(),
                                   QStringLiteral("100001"), 30, 0, QStringLiteral("现金"), QStringLiteral("原备注") });
            if (!n)
                throw std::runtime_error("registration not saved: " + quiet.texts().join('|').toStdString());
            return *n;
        },
        [kind](WalkTest& w, const QString& number) {
            kav::ScriptedPrompt quiet;
            if (kind == QLatin1String("YS"))
                kav::checkYsdj(w.s(), quiet, number);
            else
                kav::checkYfdj(w.s(), quiet, number);
        },
        false);
}

// An open repair order of the default customer with the fee 30 and a
// contact the list and the editor show; `pickedUp`: picked up and settled
// (in the archive). Put to use (open): the other PC adds a part line.
Target repairOrder(bool pickedUp)
{
    Target t;
    t.table = QStringLiteral("qmv_wxd");
    t.numberCol = QStringLiteral("gl_djh");
    t.children = { QStringLiteral("qmv_wxsp") };
    t.changeCol = QStringLiteral("wx_lxr");
    t.changeValue = QStringLiteral("另一台电脑的联系人");
    t.make = [pickedUp](WalkTest& w) {
        kav::ScriptedPrompt quiet;
        kav::RepairOrderEditor editor(w.s(), quiet);
        kav::RepairOrderFields f = editor.newOrder();
        f.spmc = QStringLiteral("笔记本电脑");
        f.lxr = QStringLiteral("张先生");
        f.warehouse = QStringLiteral("100001");
        f.clerk = QStringLiteral("100001");
        f.account = QStringLiteral("现金");
        f.wxfy = 30;
        kav::RepairOrderEditor::recomputeTotal(f);
        if (editor.save(f) != kav::RepairOrderEditor::Result::Saved)
            throw std::runtime_error("repair order not saved: " + quiet.texts().join('|').toStdString());
        // Dated and picked up at fixed times of today: two scenes a minute
        // or a second apart would differ in the clock's.
        w.db().exec(QStringLiteral("update qmv_wxd set wx_wxrq=? where gl_djh=?"), { today(), f.number });
        if (pickedUp) {
            namespace texts = kav::wxgl_texts;
            const QDateTime now(QDate::currentDate(), QTime(9, 30));
            const kav::RepairState done { texts::stateDone, texts::pickupDone, texts::settled,
                now.date().toString(QStringLiteral("yyyy-MM-dd")), now };
            if (kav::RepairOrders(w.s(), quiet).saveState(f.number, done, true) != kav::RepairOrders::Outcome::PickedUp)
                throw std::runtime_error("repair order not picked up: " + quiet.texts().join('|').toStdString());
        }
        return f.number;
    };
    if (pickedUp) {
        t.noUse = QStringLiteral("a picked-up order is in use already (its parts sold, its fees received)");
    } else {
        t.use = [](WalkTest& w, const QString& number) {
            kav::ScriptedPrompt quiet;
            kav::RepairLines lines(w.s(), quiet);
            lines.stage({ QStringLiteral("A"), 12, 1, 1, QString() }, QStringLiteral("100001"));
            if (!lines.confirm(number))
                throw std::runtime_error("part not added: " + quiet.texts().join('|').toStdString());
        };
    }
    return t;
}

// The settlement dialog of an archived repair order: the other settlement
// state chosen, then 保存(F5).
bool settleOtherwise(QDialog* md, const Target&)
{
    auto* state = md->findChild<QComboBox*>();
    for (QComboBox* c : md->findChildren<QComboBox*>())
        if (c->isEnabled() && c->findText(kav::wxgl_texts::unsettled) >= 0)
            state = c;
    if (!state || !state->isEnabled())
        return false;
    state->setCurrentText(kav::wxgl_texts::unsettled);
    for (QPushButton* b : md->findChildren<QPushButton*>())
        if (b->text().startsWith(QStringLiteral("保存"))) {
            b->click();
            return true;
        }
    return false;
}

// The loss and overflow window keeps its entry, pending and approved
// documents on the pages of one tab control whose captions hold a '/'
// ("报损/报溢审核"): the page `tab` is shown, and the document found there.
std::function<kav::DataGrid*(QDialog*, QWidget*, qint64, const QString&)> onLossPage(int tab)
{
    return [tab](QDialog* d, QWidget*, qint64 id, const QString& number) -> kav::DataGrid* {
        auto* tabs = d->findChild<QTabWidget*>();
        if (!tabs || tab >= tabs->count())
            return nullptr;
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        return gridIn(d, d, id, QStringLiteral("gl_djh"), number);
    };
}

// The ledger detail lists the rows of the goods item typed into its key box
// (an exact search): goods A, then the row of the document.
kav::DataGrid* ledgerRowOfA(QDialog* d, QWidget*, qint64, const QString& number)
{
    auto* w = qobject_cast<kav::QmvWindow*>(d);
    if (!w)
        return nullptr;
    QLineEdit* key = w->tkey;
    key->setFocus();
    key->selectAll();
    QTest::keyClicks(key, QStringLiteral("A"));
    for (QCheckBox* c : d->findChildren<QCheckBox*>())
        if (c->text() == QStringLiteral("精确查询") && !c->isChecked())
            c->click();
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->isVisibleTo(d) && b->text().startsWith(QStringLiteral("查询")))
            b->click();
    QApplication::processEvents();
    return w->grid->locate(QStringLiteral("gl_djh"), number) ? w->grid : nullptr;
}

} // namespace

std::vector<WritePath> pathsOfDocumentKinds()
{
    const auto order = [](const char* kind) { return [k = QString::fromLatin1(kind)] { return pendingDoc(k); }; };
    const auto orderDone
        = [](const char* kind) { return [k = QString::fromLatin1(kind)] { return approvedOrder(k); }; };
    const auto dated = [](std::function<Target()> t) { return [t] { return withDateRight(t()); }; };
    const auto count = [] { return documentOf(QStringLiteral("PD"), newCount, false); };
    const auto countDone = [] { return documentOf(QStringLiteral("PD"), newCount, true); };
    const auto deptReturn = [] { return documentOf(QStringLiteral("LT"), newDeptReturn, false); };
    const auto deptReturnDone = [] { return documentOf(QStringLiteral("LT"), newDeptReturn, true); };
    const auto cash = [] { return cashEntry(false); };
    const auto cashDone = [] { return cashEntry(true); };
    const auto fee = [] { return expense(false); };
    const auto feeDone = [] { return expense(true); };
    const auto repair = [] { return repairOrder(false); };
    const auto repairDone = [] { return repairOrder(true); };
    WritePath settle = editPath("TF_Wxgl", "维修记录查询", "修改状态", repairDone);
    settle.fill = settleOtherwise;
    const auto loss = [] { return pendingDoc(QStringLiteral("BS")); };
    const auto lossDone = [] { return approvedDoc(QStringLiteral("BS")); };
    const auto onLoss = [](WritePath p, int tab) {
        p.locate = onLossPage(tab);
        return p;
    };
    // The ledger detail lists goods of a category (as goods saved by their
    // window all are): goods A is put into the first one.
    WritePath ledgerUnapprove = rowPath("TF_Qmvmx", "", "取消审核", [] {
        Target t = approvedDoc(QStringLiteral("CJ"));
        t.make = [make = t.make](WalkTest& w) {
            w.db().exec(QStringLiteral(
                "update qmv_goods set gc_sn=(select gc_sn from qmv_goodsclass order by id limit 1) where g_sn='A'"));
            return make(w);
        };
        return t;
    });
    ledgerUnapprove.locate = ledgerRowOfA;
    const auto ys = [] { return registration(QStringLiteral("YS")); };
    const auto yf = [] { return registration(QStringLiteral("YF")); };
    return {
        rowPath("TF_Bmth", "待审核退回单", "删除单据", deptReturn),
        rowPath("TF_Bmth", "待审核退回单", "审核全部", deptReturn),
        editPath("TF_Bmth", "待审核退回单", "更改", dated(deptReturn)),
        rowPath("TF_Bmth", "部门退回查询", "取消审核", deptReturnDone),
        nonePath("TF_Bsby", "报损", "保存(F5)", kNewDoc),
        onLoss(rowPath("TF_Bsby", "报损", "删除单据", loss), 1),
        onLoss(rowPath("TF_Bsby", "报损", "审核全部", loss), 1),
        onLoss(editPath("TF_Bsby", "报损", "修改", dated(loss)), 1),
        onLoss(rowPath("TF_Bsby", "报损", "取消审核", lossDone), 2),
        rowPath("TF_Cgd", "待审核采购订单", "删除单据", order("CD")),
        rowPath("TF_Cgd", "待审核采购订单", "审核全部", order("CD")),
        editPath("TF_Cgd", "待审核采购订单", "修改", dated(order("CD"))),
        rowPath("TF_Cgd", "采购订单查询", "取消审核", orderDone("CD")),
        rowPath("TF_Cgd", "采购订单查询", "单据作废", orderDone("CD")),
        editPath("TF_Fyjsr", "费用及收入", "修改", fee),
        rowPath("TF_Fyjsr", "费用及收入", "删除", fee),
        rowPath("TF_Fyjsr", "费用及收入", "审核全部", fee),
        rowPath("TF_Fyjsr", "费用及收入统计", "取消审核", feeDone),
        nonePath("TF_Kccx", "库存批次查询", "删除库存为0 的数据",
            QStringLiteral("deletes every serial row of quantity 0 as the database holds them at the delete, not the "
                           "rows shown: a serial another PC received again meanwhile stays, one deleted is not "
                           "missed")),
        rowPath("TF_Kcpd", "库存盘点查询", "取消审核", countDone),
        rowPath("TF_Kcpd", "待审核盘点单", "删除单据", count),
        rowPath("TF_Kcpd", "待审核盘点单", "审核全部", count),
        editPath("TF_Kcpd", "待审核盘点单", "更改日期", dated(count)),
        ledgerUnapprove,
        rowPath("TF_Spdd", "待审核销售订单", "删除单据", order("XD")),
        rowPath("TF_Spdd", "待审核销售订单", "审核全部", order("XD")),
        editPath("TF_Spdd", "待审核销售订单", "修改", dated(order("XD"))),
        rowPath("TF_Spdd", "销售订单查询", "取消审核", orderDone("XD")),
        rowPath("TF_Spdd", "销售订单查询", "单据作废", orderDone("XD")),
        editPath("TF_Wxgl", "维修单管理", "修改", repair),
        rowPath("TF_Wxgl", "维修单管理", "删除", repair),
        settle,
        editPath("TF_Xjyh", "现金银行", "修改", cash),
        rowPath("TF_Xjyh", "现金银行", "删除", cash),
        rowPath("TF_Xjyh", "现金银行", "审核", cash),
        rowPath("TF_Xjyh", "现金银行统计", "取消审核", cashDone),
        editPath("TF_Yfkdj", "", "修改", yf),
        rowPath("TF_Yfkdj", "", "删除", yf),
        rowPath("TF_Yfkdj", "", "审核全部", yf),
        editPath("TF_Yskdj", "", "修改", ys),
        rowPath("TF_Yskdj", "", "删除", ys),
        rowPath("TF_Yskdj", "", "审核全部", ys),
    };
}

} // namespace kavtest::writepaths
