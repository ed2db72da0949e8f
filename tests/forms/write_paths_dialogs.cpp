// Write paths of the two-PC walk: header, date and payment dialogs of documents and the commands of the query windows.
#include "write_paths_walk.h"

#include "core/rights.h"
#include "core/session.h"
#include "docui/party_panel.h"
#include "docui/trade_query_form.h"
#include "docui/yfkgl_fk.h"
#include "purchase/cgth.h"
#include "purchase/forms/cgth.h"
#include "posting/documents/doc_payment.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/trade_return.h"
#include "sales/forms/xsth.h"
#include "sales/xsth.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace kavtest::writepaths {

namespace {

// An approved bill the shop takes payments against (the setting that
// offers 单据付款 in the purchase query, 单据收款 in the sales query). Put
// to use: the other PC pays what it owes, in full.
Target payableBill(const QString& kind)
{
    Target t = withDateRight(approvedDoc(kind));
    const QString setting = kind == QLatin1String("XS") || kind == QLatin1String("XT") ? QStringLiteral("cs_zerocost")
                                                                                        : QStringLiteral("cs_barunique");
    t.make = [make = t.make, setting](WalkTest& w) {
        w.setting(setting, QStringLiteral("True"));
        return make(w);
    };
    t.use = [](WalkTest& w, const QString& number) {
        kav::ScriptedPrompt quiet;
        kav::DocPayment pay(w.s(), quiet, number);
        kav::DocPayment::Input in;
        in.amount = pay.document().open();
        in.handler = w.db().value(QStringLiteral("select u_sn from qmv_user order by id limit 1"));
        in.day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        ASSERT_TRUE(pay.save(in).saved) << quiet.texts().join('|').toStdString();
    };
    t.noUse.clear();
    return t;
}

// A view of a query window: the document is selected in the document list
// (单据表), as an operator selects it before choosing the view, then the
// view is chosen by its radio buttons in turn. The commands act on the
// document list's current document in every view.
std::function<kav::DataGrid*(QDialog*, QWidget*, qint64, const QString&)> inView(const QStringList& radios)
{
    return [radios](QDialog* d, QWidget*, qint64 id, const QString& number) -> kav::DataGrid* {
        auto* f = dynamic_cast<kav::TradeQueryForm*>(d);
        if (!f)
            return nullptr;
        f->rDjb->click();
        QApplication::processEvents();
        if (!f->gridDocs->locate(QStringLiteral("doc_id"), id))
            return nullptr;
        for (const QString& caption : radios)
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                if (r->text() == caption) {
                    r->click();
                    QApplication::processEvents();
                }
        // Still the operator's document after the view changed.
        if (f->gridDocs->currentText(QStringLiteral("djh")) != number)
            return nullptr;
        return f->gridDocs;
    };
}

// The payment dialog of a bill: the operator pays 5 of what it owes (the
// amount box holds the open amount, selected), then 保存.
bool payPart(QDialog* md, const Target&)
{
    auto* pay = dynamic_cast<kav::TF_Yfkgl_Fk*>(md);
    if (!pay)
        return false;
    pay->tje->setFocus();
    pay->tje->selectAll();
    QTest::keyClicks(pay->tje, QStringLiteral("5"));
    for (QPushButton* b : md->findChildren<QPushButton*>())
        if (b->text().startsWith(QStringLiteral("保存"))) {
            b->click();
            return true;
        }
    return false;
}

// The bill a whole return is drawn from: the number its maker gave (the
// query window the return opens lists it by its number).
QString& returnedBill()
{
    static QString number;
    return number;
}

// The other PC returns the bill whole first: a return copied from the bill
// as its return window copies it, saved, then approved.
void returnedWholeElsewhere(WalkTest& w, const QString& bill)
{
    const bool sale = bill.startsWith(QLatin1String("XS"));
    kav::Session& s = w.s();
    const kav::DocKind& kind = sale ? kav::salesReturnKind() : kav::purchaseReturnKind();
    kav::DocumentService svc(s, kind);
    const kav::Rows src = w.db().rows(QStringLiteral("select * from %1 where gl_djh=? order by id limit 1")
                                          .arg(sale ? QStringLiteral("qmv_lsxsd") : QStringLiteral("qmv_jhd")),
        { bill });
    const QString partyCol = sale ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
    kav::DocHeaderInput in;
    in.date = today();
    in.djh = sale ? kav::xsth::copySaleLines(s, bill, svc.newNumber(in.date), in.date.left(10))
                  : kav::cgth::copyReceipt(s, bill, in.date.left(10));
    in.party = src.text(0, partyCol);
    in.partyName = sale ? w.text(QStringLiteral("select kh_name from qmv_khxx where kh_sn=?"), { in.party })
                        : w.text(QStringLiteral("select ghs_name from qmv_ghsxx where ghs_sn=?"), { in.party });
    in.warehouse = src.text(0, QStringLiteral("ck_sn"));
    in.handler = src.text(0, QStringLiteral("u_sn"));
    in.extra.insert(kav::return_keys::paid, 0);
    in.extra.insert(kav::return_keys::account, QStringLiteral("现金"));
    in.extra.insert(kav::return_keys::source, bill);
    in.extra.insert(kav::return_keys::sourceId, src.integer(0, "id"));
    const QString approveAtSave = s.settings.text(QStringLiteral("cs_shdj"));
    w.setting(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    kav::ScriptedPrompt yes;
    yes.defaultAnswer = kav::Prompt::Answer::Yes;
    const kav::DocumentService::SaveResult r = svc.save(yes, in);
    w.setting(QStringLiteral("cs_shdj"), approveAtSave);
    ASSERT_TRUE(r.saved) << yes.texts().join('|').toStdString();
    approveDoc(w, sale ? QStringLiteral("XT") : QStringLiteral("CT"), r.djh);
}

// An approved purchase receipt (CJ) or sales bill (XS) a return is drawn
// from whole. Put to use: the other PC returns it whole first.
Target billToReturn(const QString& kind)
{
    Target t = approvedDoc(kind);
    t.make = [make = t.make](WalkTest& w) { return returnedBill() = make(w); };
    t.use = [](WalkTest& w, const QString& number) { returnedWholeElsewhere(w, number); };
    t.noUse.clear();
    return t;
}

// The return's entry tab: the operator first chooses the bill's supplier or
// customer (typed into its box, taken from its list), as 整单退货 asks.
kav::DataGrid* partyChosen(QDialog* d, QWidget*, qint64, const QString&)
{
    if (auto* f = dynamic_cast<kav::TF_Cgth*>(d)) {
        f->tghs->setFocus();
        QTest::keyClicks(f->tghs, QStringLiteral("100001"));
        f->chooseSupplier();
        QApplication::processEvents();
        return f->tghs->text().isEmpty() ? nullptr : f->gridLines;
    }
    if (auto* f = dynamic_cast<kav::TF_Xsth*>(d)) {
        f->tkh->setFocus();
        QTest::keyClicks(f->tkh, QStringLiteral("100001"));
        f->chooseCustomer();
        QApplication::processEvents();
        // The customer list stays up after the choice; the operator closes
        // it (Esc) before F7, which it would keep from acting.
        if (f->RzPanelKh->isVisible()) {
            QTest::keyClick(d, Qt::Key_Escape);
            QApplication::processEvents();
        }
        if (f->RzPanelKh->isVisible())
            return nullptr;
        return f->tkh->text().isEmpty() ? nullptr : f->gridLines;
    }
    return nullptr;
}

// 整单退货 opens the query window of the bills: the operator picks the bill
// in its document list and runs 整单退货 there; back in the return window,
// once the bill's lines are copied, he saves the return (保存(F5)).
bool returnPicked(QDialog* md, const Target&)
{
    auto* q = dynamic_cast<kav::TradeQueryForm*>(md);
    auto* f = q ? dynamic_cast<kav::TradeDocForm*>(md->parentWidget()) : nullptr;
    if (!f || !q->gridDocs->locate(QStringLiteral("djh"), returnedBill()))
        return false;
    QPointer<QDialog> query(md);
    auto* save = new QTimer(f);
    QObject::connect(save, &QTimer::timeout, f, [f, query, save] {
        if ((query && query->isVisible()) || QApplication::activeModalWidget() || f->gridLines->rowCount() == 0)
            return;
        save->stop();
        for (QPushButton* b : f->findChildren<QPushButton*>())
            if (b->isVisibleTo(f) && b->text().startsWith(QStringLiteral("保存"))) {
                b->click();
                break;
            }
    });
    save->start(0);
    q->btn_Zdth->click();
    return true;
}

WritePath located(WritePath p, std::function<kav::DataGrid*(QDialog*, QWidget*, qint64, const QString&)> locate)
{
    p.locate = std::move(locate);
    return p;
}

WritePath filled(WritePath p, std::function<bool(QDialog*, const Target&)> fill)
{
    p.fill = std::move(fill);
    return p;
}

} // namespace

std::vector<WritePath> pathsOfHeaderDialogs()
{
    const auto open = openPath;
    const auto doc = [](const char* kind) { return [k = QString::fromLatin1(kind)] { return withDateRight(pendingDoc(k)); }; };
    const auto approved = [](const char* kind) {
        return [k = QString::fromLatin1(kind)] { return withDateRight(approvedDoc(k)); };
    };
    const auto payable = [](const char* kind) { return [k = QString::fromLatin1(kind)] { return payableBill(k); }; };
    // The records the party pickers of the advanced searches change (their
    // 修改(F9) opens the supplier's or customer's own dialog on it).
    const auto supplier = [] {
        return masterRow(QStringLiteral("qmv_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"), QStringLiteral("100009"),
            { { "ghs_lwje", 0 } }, QStringLiteral("ghs_sn"));
    };
    const auto customer = [] {
        return masterRow(QStringLiteral("qmv_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh_name"), QStringLiteral("100009"),
            { { "kh_forbid", 0 }, { "kh_lwje", 0 } }, QStringLiteral("kh_sn"));
    };
    const auto through = [](const char* paths) {
        return QStringLiteral("a dialog opened by a command of its list with the record it edits, driven through that command: ")
            + QString::fromUtf8(paths);
    };
    const QStringList detail { QStringLiteral("明细表") }, summary { QStringLiteral("汇总表") },
        chart { QStringLiteral("日销售统计图") }, curve { QStringLiteral("日销售统计图"), QStringLiteral("以曲线图显示") };
    // The whole return of the queries hands the bill's number to the return
    // window and closes; that window draws and saves the return.
    const QString kWholeReturn = QStringLiteral("hands the chosen bill's number over to the return window and closes, writing "
                                                "nothing itself: the return written from the bill is driven as TF_Cgth/采购退货: "
                                                "整单退货 and TF_Xsth/销售退货: 整单退货(F7) (the bill picked in TF_Jthcx, "
                                                "TF_Xsdjcx; a-d on it)");
    const QString kWholeReturnChart = QStringLiteral("in the chart views 整单退货 refuses (\"整单退货不能在统计图界面完成！\") "
                                                     "and reads no row; elsewhere as ") + kWholeReturn;
    return {
        editPath("TF_Bmly", "待审核领用单", "更改", doc("LY")),
        open("TF_Cgd_Modi", "", "保存(F5)", through("TF_Cgd/待审核采购订单: 修改")),
        editPath("TF_Cgjh", "待审核采购单", "修改", doc("CJ")),
        editPath("TF_Cgjh", "待审核采购单", "更改日期", doc("CJ")),
        open("TF_Cgjh", "采购进货查询", "整单退货", kWholeReturn),
        editPath("TF_Cgth", "待审核退货单", "更改", doc("CT")),
        filled(located(editPath("TF_Cgth", "采购退货", "整单退货", [] { return billToReturn(QStringLiteral("CJ")); }), partyChosen),
            returnPicked),
        editPath("TF_Cgth_Zdth_Search_GhsSele", "", "修改(F9)", supplier),
        editPath("TF_Jthcx", "", "修改", approved("CJ")),
        open("TF_Jthcx", "", "整单退货", kWholeReturn),
        filled(editPath("TF_Jthcx", "", "单据付款", payable("CJ")), payPart),
        located(rowPath("TF_Jthcx", "明细表", "取消审核", approved("CJ")), inView(detail)),
        located(editPath("TF_Jthcx", "明细表", "修改", approved("CJ")), inView(detail)),
        open("TF_Jthcx", "明细表", "整单退货", kWholeReturn),
        located(rowPath("TF_Jthcx", "汇总表", "取消审核", approved("CJ")), inView(summary)),
        located(editPath("TF_Jthcx", "汇总表", "修改", approved("CJ")), inView(summary)),
        open("TF_Jthcx", "汇总表", "整单退货", kWholeReturn),
        editPath("TF_Kcdb", "待审核调拨单", "修改", doc("DB")),
        open("TF_ModiDateJh", "", "保存(F5)", through("TF_Cgjh/待审核采购单: 修改 and 更改日期, TF_Cgth/待审核退货单: 更改, TF_Jthcx: 修改 (and its views 明细表, 汇总表)")),
        open("TF_ModiDateXs", "", "保存(F5)", through("TF_Spxs/待审核销售单: 修改 and 更改日期, TF_Xsth/待审核退货单: 更改, TF_Xsdjcx: 修改 (and its views 明细表, 汇总表, 日销售统计图, 以曲线图显示)")),
        editPath("TF_Scrk", "待审核入库单", "更改", doc("SC")),
        open("TF_Spxs", "商品销售查询", "整单退货", kWholeReturn),
        editPath("TF_Spxs", "待审核销售单", "修改", doc("XS")),
        editPath("TF_Spxs", "待审核销售单", "更改日期", doc("XS")),
        editPath("TF_Xsdjcx", "", "修改", approved("XS")),
        open("TF_Xsdjcx", "", "整单退货", kWholeReturn),
        filled(editPath("TF_Xsdjcx", "", "单据收款", payable("XS")), payPart),
        located(rowPath("TF_Xsdjcx", "以曲线图显示", "取消审核", approved("XS")), inView(curve)),
        located(editPath("TF_Xsdjcx", "以曲线图显示", "修改", approved("XS")), inView(curve)),
        open("TF_Xsdjcx", "以曲线图显示", "整单退货", kWholeReturnChart),
        located(rowPath("TF_Xsdjcx", "日销售统计图", "取消审核", approved("XS")), inView(chart)),
        located(editPath("TF_Xsdjcx", "日销售统计图", "修改", approved("XS")), inView(chart)),
        open("TF_Xsdjcx", "日销售统计图", "整单退货", kWholeReturnChart),
        located(rowPath("TF_Xsdjcx", "明细表", "取消审核", approved("XS")), inView(detail)),
        located(editPath("TF_Xsdjcx", "明细表", "修改", approved("XS")), inView(detail)),
        open("TF_Xsdjcx", "明细表", "整单退货", kWholeReturn),
        located(rowPath("TF_Xsdjcx", "汇总表", "取消审核", approved("XS")), inView(summary)),
        located(editPath("TF_Xsdjcx", "汇总表", "修改", approved("XS")), inView(summary)),
        open("TF_Xsdjcx", "汇总表", "整单退货", kWholeReturn),
        editPath("TF_Xsth", "待审核退货单", "更改", doc("XT")),
        filled(located(editPath("TF_Xsth", "销售退货", "整单退货(F7)", [] { return billToReturn(QStringLiteral("XS")); }), partyChosen),
            returnPicked),
        editPath("TF_Xsth_Search_KhSele", "", "修改(F9)", customer),
        open("TF_Yfkgl_Fk", "", "保存(F5)", through("TF_Jthcx: 单据付款")),
        open("TF_Yskgl_Sk", "", "保存(F5)", through("TF_Xsdjcx: 单据收款")),
    };
}

} // namespace kavtest::writepaths
