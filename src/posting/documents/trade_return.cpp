#include "posting/documents/trade_return.h"

#include "core/db/db.h"
#include "core/rounding.h"
#include "core/session.h"

#include <QDateTime>

#include <memory>

namespace kav {

namespace {

using Shared = std::shared_ptr<const TradeReturnTraits>;

void writeHeader(const TradeReturnTraits& r, Session& s, const DocHeaderInput& in)
{
    using namespace return_keys;
    const double due = r.payable(s, in.djh);
    const double typed = in.number(paid);
    const double paidBack = s.settings.cs_zjews() ? roundTo(typed, s.settings.totalDecimals()) : typed;
    // The invoice amount is stored at the amount decimals, as every stored
    // amount: a figure of more decimals handed on from its box was stored whole.
    const double invoice = roundTo(in.number(invoiceAmount), s.settings.amountDecimals);
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    s.db().exec(QStringLiteral("insert into %1 (gl_djh,%2,ck_sn,%3,th_yfje,th_sfje,th_hkje,u_sn,th_note,th_status,"
                               "th_checker,th_chkrq,th_jsfs,th_kmmc,th_fpno,th_fpje,a_name,th_qk) "
                               "values (?,?,?,?,?,?,0,?,?,0,'','',1,?,?,?,?,0)")
                    .arg(r.headerTable, partyTable(r.party).code, r.dateCol),
        { in.djh, in.party, in.warehouse, in.date.left(10) + QLatin1Char(' ') + time, 0.0 - due, 0.0 - paidBack,
            in.handler, in.note.trimmed(), in.text(account), in.text(invoiceNo).trimmed(),
            0.0 - invoice, s.login.a_name });
}

// A return copied from a whole source document marks the source as returned;
// a source another return took meanwhile is not returned twice.
StepResult afterHeader(const TradeReturnTraits& r, Session& s, const DocHeaderInput& in)
{
    const QString source = in.text(return_keys::source);
    if (source.isEmpty())
        return StepResult::go();
    return r.wholeReturn(s).mark(in.djh, DocRef(source, qint64(in.number(return_keys::sourceId))));
}

void pendingTotals(const TradeReturnTraits& r, Session& s, const QString& djh)
{
    Db& db = s.db();
    const double due = r.pendingDue ? r.pendingDue(s, djh) : 0.0 - r.payable(s, djh);
    const QString jsfs
        = db.value(QStringLiteral("select th_jsfs from %1 where gl_djh=? and th_status=0").arg(r.headerTable), { djh });
    if (jsfs == QLatin1String("1") && s.settings.flag(r.paidKeptSetting))
        db.exec(
            QStringLiteral("update %1 set th_yfje=? where gl_djh=? and th_status=0").arg(r.headerTable), { due, djh });
    else
        db.exec(QStringLiteral("update %1 set th_yfje=?,th_sfje=? where gl_djh=? and th_status=0").arg(r.headerTable),
            { due, due, djh });
}

} // namespace

DocKind tradeReturnKind(const TradeReturnTraits& traits)
{
    const Shared r = std::make_shared<const TradeReturnTraits>(traits);
    DocKind k;
    k.code = r->code;
    k.context = r->context;
    // A return is dated the day it is entered.
    k.draftAlwaysToday = true;
    k.queryFromPreviousMonth = true;
    k.ledgerFlag = r->code.toLower();
    k.headerTable = r->headerTable;
    k.lineTable = r->lineTable;
    k.dateCol = r->dateCol;
    k.statusCol = QStringLiteral("th_status");
    k.checkerCol = QStringLiteral("th_checker");
    k.chkDateCol = QStringLiteral("th_chkrq");
    k.noteCol = QStringLiteral("th_note");
    k.handlerCol = QStringLiteral("u_sn");
    k.line = { QStringLiteral("th_dj"), QStringLiteral("th_taxdj"), QStringLiteral("th_tax"), QStringLiteral("th_dzl"),
        QStringLiteral("th_sl"), QStringLiteral("th_zsl"), QStringLiteral("th_je"), QStringLiteral("th_taxje"),
        QStringLiteral("th_zje"), QStringLiteral("th_bz"), QString() };
    k.serials2Col.clear();
    k.party = r->party;
    k.pendingSign = -1;
    k.totalBox = false;
    k.rightModule = r->rightModule;
    k.rightEntry = 4;
    k.rightApprove = 5;
    k.rightUnapprove = 6;
    k.askSavePending = QStringLiteral(
        "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n"
        "退货单”面板中，进行修改及审核操作！");
    k.saveLogText = QStringLiteral("增加未审核") + r->title + QStringLiteral("单%1，共%2种商品");
    k.deleteLogText = QStringLiteral("删除") + r->title + QStringLiteral("单：");
    k.onlyDocViewUnapprove = QStringLiteral("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）");
    k.save.writeHeader = [r](Session& s, const DocHeaderInput& in) { writeHeader(*r, s, in); };
    k.save.payable = [r](Session& s, const QString& djh) { return r->payable(s, djh); };
    k.save.afterHeader = [r](Session& s, const DocHeaderInput& in) { return afterHeader(*r, s, in); };
    k.save.pendingTotals = [r](Session& s, const QString& djh) { pendingTotals(*r, s, djh); };
    // A deleted return frees the document it was copied from: it can be returned whole again.
    k.save.afterDeletePending = [r](Session& s, const QString& djh) { r->wholeReturn(s).release(djh); };
    // The list templates read the document view under these names.
    k.docViewExtraSelect = QStringLiteral("a.th_yfje-a.th_sfje-a.th_hkje as wfje,0 as yhje,'%1' as gtype,a.gl_djh as "
                                          "djh,a.%2 as rq,a.th_yfje as yfje,a.th_sfje as sfje,a.th_hkje as hkje,"
                                          "a.th_checker as checker,a.th_chkrq as chkrq,a.th_note as dnote,'2' as dsort")
                               .arg(r->docViewType.isEmpty() ? r->title : r->docViewType, r->dateCol)
        + r->docViewExtra;
    k.pendingTemplate = r->context + QStringLiteral("dsh.fr3");
    k.docListTemplate = r->context + QStringLiteral("djb.fr3");
    k.summaryTemplate = r->context + QStringLiteral("hzb.fr3");
    k.detailTemplate = r->context + QStringLiteral("mxb.fr3");
    k.docListTitle = r->title + QStringLiteral("单据表");
    // The query tab: one search box over every view, its text entered afresh
    // each time; the detail shows the stored negative rows as positive
    // figures under the names its list print reads.
    k.detailExtraSelect
        = QStringLiteral("(-1*a.gl_sl) as sl,(-1*a.gl_zje) as zje,(-1*a.gl_je) as je,(-1*a.gl_taxje) as taxje");
    k.query.dateLabel = QStringLiteral("开单日期：");
    k.query.detailSearch = { QStringLiteral("a.gl_djh"), QStringLiteral("a.ghs_name") };
    k.query.detailOrder = QStringLiteral("a.id");
    k.query.detailNumberedOnly = false;
    k.query.detailGoodsJoin = DocKind::QueryTab::GoodsJoin::Left;
    k.query.clearsKeyOnEnter = true;
    k.query.docListTitle = false;
    return k;
}

} // namespace kav
