#include "posting/documents/doc_service.h"
#include "posting/documents/doc_service_detail.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/lookups.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"
#include "posting/approval/approval_frame.h"
#include "posting/documents/lines_gone.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"

namespace kav {

const QString DocumentService::kAskDeleteLine = QStringLiteral("您确定要删除当前选中的商品吗！");
const QString DocumentService::kAskDeletePending = QStringLiteral("您确定要删除“待审核”单据吗！");
const QString DocumentService::kAskApproveOne = QStringLiteral("您的操作将审核当前选中的单据，确认吗？");
const QString DocumentService::kAskApproveAll
    = QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
const QString DocumentService::kAskUnapproveAll
    = QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），"
                     "\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！");
const QString DocumentService::kOnlyDocViewUnapprove = QStringLiteral("批量取消只能在单据表进行！");
const QString DocumentService::kOnlyDocViewUnapproveAll = QStringLiteral("取消审核只能在单据表进行！");
const QString DocumentService::kAskSaveOnClose = QStringLiteral("当前单据还未保存，是否保存？");
const QString DocumentService::kLineGone = QStringLiteral("该商品已被其他操作员从单据中删除，本次操作没有保存！");
const QString DocumentService::kDraftSaved
    = QStringLiteral("该单据已经保存（可能是在其他电脑上），本次操作没有保存，请开始新的单据！");

QString cleanFilterText(const QString& text)
{
    return toSafeText(text.trimmed());
}

PartyTable partyTable(PartyKind kind)
{
    switch (kind) {
    case PartyKind::Supplier:
        return { QStringLiteral("qmv_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"),
            QStringLiteral("ghs_jm"), QStringLiteral("全部供货商"), QStringLiteral("当前供货商") };
    case PartyKind::Customer:
        return { QStringLiteral("qmv_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh_name"),
            QStringLiteral("kh_jm"), QStringLiteral("全部客户"), QStringLiteral("当前客户") };
    case PartyKind::Department:
        return { QStringLiteral("qmv_dept"), QStringLiteral("de_sn"), QStringLiteral("de_name"),
            QStringLiteral("de_name"), QStringLiteral("全部部门"), QStringLiteral("当前部门") };
    case PartyKind::None:
        break;
    }
    return {};
}

DocumentService::DocumentService(Session& session, const DocKind& kind)
    : s_(session)
    , k_(kind)
{ }

QString DocumentService::op() const
{
    return s_.login.a_name;
}

QString DocumentService::warehouseScope(const QString& alias, Params& params) const
{
    if (!s_.settings.warehouseBinding() || s_.isAdminRole())
        return {};
    params.push_back(likeContaining(s_.login.a_sn));
    return QStringLiteral(" and %1.ck_sn in (select ck_sn from qmv_ckxx where ck_asn like ? escape '\\')").arg(alias);
}

// ---------------------------------------------------------------- numbers

QString DocumentService::newNumber(const QString& date) const
{
    return getNewDjhByDate(s_, k_.headerTable, QStringLiteral("gl_djh"), k_.code, date);
}

namespace docservice {

QString goodsName(const DocKind& k, const char* goods, const char* line)
{
    if (!k.nameWithMarks)
        return QStringLiteral("%1.g_name").arg(QString::fromUtf8(goods));
    return QStringLiteral("coalesce(%1.g_name,'')||coalesce(%2.g_tmbz,'')||coalesce(%2.t_zp,'')")
        .arg(QString::fromUtf8(goods), QString::fromUtf8(line));
}

QString freshNumber(Session& s, const DocKind& k, const QString& date)
{
    const QString a = getNewDjhByDate(s, k.lineTable, QStringLiteral("gl_djh"), k.code, date);
    const QString b = getNewDjhByDate(s, k.headerTable, QStringLiteral("gl_djh"), k.code, date);
    return a > b ? a : b;
}

} // namespace docservice

using docservice::freshNumber;

void DocumentService::moveDraft(const QString& from, const QString& to)
{
    if (from == to)
        return;
    s_.db().exec(
        QStringLiteral("update %1 set gl_djh=? where gl_djh=? and a_name=?").arg(k_.lineTable), { to, from, op() });
}

QString DocumentService::takeOwnNumber(const QString& djh, const QString& date)
{
    // The same login saved the draft on another PC: the lines under the
    // number are that document's (perhaps approved already), and a line
    // added here would become one of its lines without being posted with
    // it. The new line begins a fresh draft, as in a window opened now.
    if (savedByOperator(djh)) {
        Transaction tx(s_.db());
        const QString n = freshNumber(s_, k_, date);
        tx.commit();
        return n;
    }
    if (!isDjhUsedByOther(s_, k_.lineTable, QStringLiteral("gl_djh"), djh))
        return djh;
    // The operator's earlier lines go with the number, also when a picker
    // copies or a scan adds under it. Left under the taken number they would
    // drop out of the document being entered, and be saved and posted as
    // part of the other operator's document of that number.
    // A number other operators' drafts hold gives way to the day's next one
    // of the lines and of the headers both, not of the lines alone: the
    // lines' next number can be the number of a saved document without lines
    // (a repair's parts sale none of whose parts could be issued), and the
    // draft's lines would be listed, approved and posted as that document's.
    Transaction tx(s_.db());
    const QString n = freshNumber(s_, k_, date);
    moveDraft(djh, n);
    tx.commit();
    return n;
}

QString DocumentService::changeDate(const QString& djh, const QString& date)
{
    try {
        Transaction tx(s_.db());
        // The day's next number of the headers; one that another operator's
        // draft lines hold gives way to the day's next number of the lines,
        // unless the kind keeps the headers' number (a number still held by
        // another operator's draft is then left at saving).
        QString n = newNumber(date);
        if (!k_.dateTakesHeadersNumber && isDjhUsedByOther(s_, k_.lineTable, QStringLiteral("gl_djh"), n))
            n = getNewDjhByDate(s_, k_.lineTable, QStringLiteral("gl_djh"), k_.code, date);
        // The lines of a draft the same login saved on another PC stay with
        // that document: the window goes on with an empty draft.
        if (!savedByOperator(djh))
            moveDraft(djh, n);
        tx.commit();
        return n;
    } catch (const std::exception&) {
        // A date the numbering cannot read leaves number and lines as they were.
        return djh;
    }
}

bool DocumentService::confirmFutureDate(Prompt& prompt, const QString& date, const QString& today)
{
    if (date <= today)
        return true;
    return prompt.ask(QStringLiteral("您选择的日期：") + date + QStringLiteral("，\r\n\r\n大于计算机的当前日期：")
        + today + QStringLiteral("，\r\n\r\n确认继续吗？"));
}
} // namespace kav
