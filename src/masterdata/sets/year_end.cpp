#include "masterdata/sets/year_end.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "masterdata/sets/backup_service.h"
#include "masterdata/sets/data_clearing.h"

#include <QDir>
#include <QStringList>

namespace kav {

namespace {

// One row of the summary: which documents count, and what is summed over
// their lines (qmv_... joined by gl_djh) or over the headers themselves.
struct SummaryItem {
    const char* xm;
    const char* header;
    const char* condition; // on the header besides the date; "" for any status
    const char* date; // the header's date column
    const char* lines; // the line table the line sums run over
    const char* qty; // sum expression; "" for 0
    bool qtyOnLines;
    const char* amount; // sum expression; "" for 0
    bool amountOnLines;
    int countOf = -1; // repeats the count of an earlier row
};

// clang-format off
const SummaryItem kSummary[] = {
    {"采购进货单", "qmv_jhd", "j_status=1", "j_jhrq", "qmv_jhsp", "jh_sl", true, "j_yfje", false},
    {"采购退货单", "qmv_thd", "th_status=1", "th_thrq", "qmv_thsp", "th_sl", true, "-1*th_yfje", false},
    {"商品销售单", "qmv_lsxsd", "ls_status=1", "ls_xsrq", "qmv_lsxssp", "ls_sl", true, "ls_yfje", false},
    {"销售退货单", "qmv_xsthd", "th_status=1", "th_xsrq", "qmv_xsthsp", "th_sl", true, "-1*th_yfje", false},
    {"商品入库单", "qmv_rkd", "rk_status=1", "rk_rq", "qmv_rksp", "rk_sl", true, "", false},
    {"商品出库单", "qmv_ckd", "ck_status=1", "ck_rq", "qmv_cksp", "ck_sl", true, "", false},
    {"库存调拨单", "qmv_kcdbd", "db_status=1", "db_dbrq", "qmv_dbsp", "db_sl", true, "", false},
    {"商品报损单", "qmv_bsd", "bs_status=1", "bs_bsrq", "qmv_bssp", "bs_sl", true, "bs_zje", true},
    {"商品报溢单", "qmv_byd", "by_status=1", "by_byrq", "qmv_bysp", "by_sl", true, "by_zje", true},
    {"被拆分商品", "qmv_cfd", "cf_status=1", "cf_cfrq", "", "cf_sl", false, "cf_sl*cf_cbj", false},
    {"拆分成的商品", "qmv_cfd", "cf_status=1", "cf_cfrq", "qmv_cfsp", "cf_sl", true, "cf_zje", true, 9},
    {"捆绑成的商品", "qmv_kbd", "kb_status=1", "kb_kbrq", "", "kb_sl", false, "kb_sl*kb_cbj", false},
    {"被捆绑的商品", "qmv_kbd", "kb_status=1", "kb_kbrq", "qmv_kbsp", "kb_sl", true, "kb_zje", true, 11},
    {"库存盘点单", "qmv_kcpd", "pd_status=1", "pd_rq", "", "pd_sl", false, "kc_sl", false},
    {"客户借货单", "qmv_khjh", "", "jh_rq", "qmv_khjhsp", "jh_sl", true, "jh_zje", true},
    {"费用及收入--费用", "qmv_yyfy", "fy_flag='1'", "fy_rq", "", "", false, "fy_je", false},
    {"费用及收入--收入", "qmv_yyfy", "fy_flag='2'", "fy_rq", "", "", false, "fy_je", false},
    {"赠品兑换单", "qmv_dhd", "", "dh_dhrq", "", "dh_sl", false, "", false},
    {"采购订单", "qmv_cgd", "j_status=1", "j_jhrq", "qmv_cgsp", "jh_sl", true, "j_yfje", false},
    {"销售订单", "qmv_xsd", "ls_status=1", "ls_xsrq", "qmv_xssp", "ls_sl", true, "ls_yfje", false},
    {"部门领用单", "qmv_bmlyd", "ly_status=1 and gl_djh like 'LY%'", "ly_rq", "qmv_bmlysp", "ly_sl", true, "ly_zje", false},
    {"部门退回单", "qmv_bmlyd", "ly_status=1 and gl_djh like 'LT%'", "ly_rq", "qmv_bmlysp", "ly_sl", true, "-1*ly_zje", false},
    {"生产入库单", "qmv_scrkd", "sc_status=1 and gl_djh like 'SC%'", "sc_rq", "qmv_scrksp", "sc_sl", true, "sc_yfje", false},
    {"生产退库单", "qmv_scrkd", "sc_status=1 and gl_djh like 'ST%'", "sc_rq", "qmv_scrksp", "sc_sl", true, "-1*sc_yfje", false},
    {"生产加工单", "qmv_scjgd", "jg_status=1", "jg_scrq", "qmv_scjgdlb", "jg_sl", true, "jg_zcb", true},
    {"外发加工单", "qmv_wfjgd", "wf_status=1", "wf_fdrq", "", "wf_sl", false, "wf_yfje", false},
    {"外发加工单配料", "qmv_wfjgd", "wf_status=1", "wf_fdrq", "qmv_wfjgdpl", "pl_zsl", true, "pl_zcb", true, 25},
    {"外发收货单", "qmv_wfshd", "ws_status=1", "ws_shrq", "", "ws_sl", false, "ws_yfje", false},
    // Counts its own approved adjustment documents.
    {"外发加工单配料调整", "qmv_wftzd", "wt_status=1", "wt_rq", "qmv_wftzdpl", "pl_zsl", true, "pl_zcb", true},
    {"生产计划单", "qmv_plan", "jg_status=1", "jg_rq", "qmv_planlb", "jg_sl", true, "jg_zcb", true},
    {"返厂维修单", "qmv_fcwxd", "", "wx_rq", "", "wx_sl", false, "", false},
};
// clang-format on

// The documents deleted, in this order: the lines of the headers dated up to
// the settlement first, then those headers.
struct DocumentTables {
    const char* header;
    const char* date;
    QStringList lines;
};

const DocumentTables kDocuments[] = {
    { "qmv_log", "log_time", {} },
    { "qmv_jhd", "j_jhrq", { "qmv_jhsp" } },
    { "qmv_thd", "th_thrq", { "qmv_thsp" } },
    { "qmv_lsxsd", "ls_xsrq", { "qmv_lsxssp", "qmv_planpd" } },
    { "qmv_xsthd", "th_xsrq", { "qmv_xsthsp" } },
    { "qmv_rkd", "rk_rq", { "qmv_rksp" } },
    { "qmv_ckd", "ck_rq", { "qmv_cksp" } },
    { "qmv_kcdbd", "db_dbrq", { "qmv_dbsp" } },
    { "qmv_bsd", "bs_bsrq", { "qmv_bssp" } },
    { "qmv_byd", "by_byrq", { "qmv_bysp" } },
    { "qmv_cfd", "cf_cfrq", { "qmv_cfsp" } },
    { "qmv_kbd", "kb_kbrq", { "qmv_kbsp" } },
    { "qmv_jhgl", "jh_rq", {} },
    { "qmv_kcpd", "pd_rq", { "qmv_kcpdsp" } },
    { "qmv_kcjs", "js_rq", {} },
    { "qmv_posxsd", "pos_xsrq", { "qmv_posxssp" } },
    { "qmv_cgd", "j_jhrq", { "qmv_cgsp" } },
    { "qmv_xsd", "ls_xsrq", { "qmv_xssp" } },
    { "qmv_tempspbd", "t_rq", {} },
    // Repair orders are dated by their intake, wx_wxrq: the table has no sale
    // date column, and a delete by one would fail and stop the settlement.
    { "qmv_wxd", "wx_wxrq", { "qmv_wxsp" } },
    { "qmv_bmlyd", "ly_rq", { "qmv_bmlysp" } },
    { "qmv_fcwxd", "wx_rq", {} },
    { "qmv_scjgd", "jg_scrq", { "qmv_scjgdlb", "qmv_scjgdpl" } },
    { "qmv_scrkd", "sc_rq", { "qmv_scrksp" } },
    { "qmv_wfjgd", "wf_fdrq", { "qmv_wfjgdpl" } },
    { "qmv_wftzd", "wt_rq", { "qmv_wftzdpl" } },
    { "qmv_wfshd", "ws_shrq", {} },
    { "qmv_plan", "jg_rq", { "qmv_planlb", "qmv_planpl" } },
    { "qmv_dhd", "dh_dhrq", { "qmv_dhzp" } },
    { "qmv_crk", "crk_rq", {} },
    { "qmv_kdd", "kd_rq", {} },
    { "qmv_planpd", "plan_yqrq", {} },
};

QString docCondition(const SummaryItem& it)
{
    QString w = QStringLiteral("%1<=?1").arg(QString::fromUtf8(it.date));
    if (*it.condition)
        w = QString::fromUtf8(it.condition) + QStringLiteral(" and ") + w;
    return w;
}

double sumOf(Db& db, const SummaryItem& it, const char* expr, bool onLines, const QString& d)
{
    if (!*expr)
        return 0;
    const QString where = docCondition(it);
    QString sql;
    if (onLines)
        sql = QStringLiteral("select sum(%1) from %2 where gl_djh in (select gl_djh from %3 where %4)")
                  .arg(QString::fromUtf8(expr), QString::fromUtf8(it.lines), QString::fromUtf8(it.header), where);
    else
        sql = QStringLiteral("select sum(%1) from %2 where %3")
                  .arg(QString::fromUtf8(expr), QString::fromUtf8(it.header), where);
    return db.value(sql, { d }).toDouble();
}

} // namespace

const QString& YearEndSettlement::carryOverMark()
{
    static const QString mark = QStringLiteral("数据结算结转");
    return mark;
}

QDate YearEndSettlement::defaultDate(const QDate& today)
{
    return QDate(today.year() - 1, 12, 31);
}

QString YearEndSettlement::hintText(const QDate& date)
{
    return QStringLiteral("将删除： ") + date.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(" 及该日期之前的全部数据！");
}

QString YearEndSettlement::listSql()
{
    return QStringLiteral("select * from qmv_nj order by nj_year desc,id");
}

QString YearEndSettlement::backup(const QDateTime& now)
{
    const QString target
        = QDir(session_.programDir())
              .filePath(BackupService::backupFileName(session_.login.zt_name + QStringLiteral("(数据结算)"), now));
    BackupService service(session_, &prompt_);
    if (!service.copyOpenDatabase(target))
        return {};
    prompt_.info(QStringLiteral("备份成功！备份文件保存在：") + QDir::toNativeSeparators(service.written()));
    return service.written();
}

bool YearEndSettlement::settle(const QDate& chosen, bool withBackup, const QDateTime& now,
    const std::function<void()>& listAgain, const std::function<void()>& started)
{
    if (!session_.isAdminRole()) {
        prompt_.warn(kAdminOnly);
        return false;
    }
    Db& db = session_.db();
    const QString date = chosen.toString(QStringLiteral("yyyy-MM-dd"));
    if (!db.value(QStringLiteral("select nj_year from qmv_nj where nj_year>=? limit 1"), { date }).isEmpty()
        && !prompt_.ask(date + QStringLiteral("日期已经结算过了，还要重新结算吗？")))
        return false;
    if (!prompt_.ask(QStringLiteral("数据结算前将备份数据库。\r\n\r\n结算日期【") + date
            + QStringLiteral("】及之前的所有数据将被删除。") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("您确定要进行数据结算吗！")))
        return false;
    const QString d = date + QStringLiteral(" 23:59:00");
    if (started)
        started();
    // The copy is the way back; without it nothing is deleted: settling after
    // a failed copy would delete the years settled with no copy left, while
    // the operator believes he has one.
    if (withBackup && backup(now).isEmpty())
        return false;

    // One transaction: run step by step, a failure part way would leave the
    // documents of the settled years deleted without the carried-over
    // balances that replace them (or balances carried over twice).
    Transaction tr(db);
    summarise(d, date, now.date());
    deleteDocuments(d);
    carryOverLedgers(d);
    db.exec(QStringLiteral("delete from qmv_ysyfk_dj where k_rq<=?"), { d });
    db.exec(QStringLiteral("delete from qmv_yyfy where fy_rq<=?"), { d });
    db.exec(QStringLiteral("delete from qmv_nj where nj_sl=0 and nj_ds=0"));
    tr.commit();
    if (listAgain)
        listAgain();
    prompt_.info(kNzjsDone);
    return true;
}

void YearEndSettlement::summarise(const QString& d, const QString& date, const QDate& today)
{
    Db& db = session_.db();
    std::vector<qint64> counts;
    for (const SummaryItem& it : kSummary) {
        qint64 count = 0;
        double qty = 0;
        double amount = 0;
        // Tables an older account set may lack count as empty.
        if (db.tableExists(QString::fromUtf8(it.header))) {
            if (it.countOf >= 0)
                count = counts[size_t(it.countOf)];
            else
                count = db.value(QStringLiteral("select count(*) from %1 where %2")
                                     .arg(QString::fromUtf8(it.header), docCondition(it)),
                              { d })
                            .toLongLong();
            qty = sumOf(db, it, it.qty, it.qtyOnLines, d);
            amount = sumOf(db, it, it.amount, it.amountOnLines, d);
        }
        counts.push_back(count);
        db.exec(QStringLiteral("insert into qmv_nj (nj_jsrq,nj_year,nj_xm,nj_ds,nj_sl,nj_je) values (?,?,?,?,?,?)"),
            { today.toString(QStringLiteral("yyyy-MM-dd")), date, QString::fromUtf8(it.xm), count, roundTo(qty, 8),
                roundTo(amount, 8) });
    }
}

void YearEndSettlement::deleteDocuments(const QString& d)
{
    Db& db = session_.db();
    for (const DocumentTables& t : kDocuments) {
        const QString header = QString::fromUtf8(t.header);
        if (!db.tableExists(header))
            continue;
        const QString numbers
            = QStringLiteral("select gl_djh from %1 where %2<=?").arg(header, QString::fromUtf8(t.date));
        for (const QString& lines : t.lines)
            if (db.tableExists(lines))
                db.exec(QStringLiteral("delete from %1 where gl_djh in (%2)").arg(lines, numbers), { d });
        db.exec(QStringLiteral("delete from %1 where %2<=?").arg(header, QString::fromUtf8(t.date)), { d });
    }
}

void YearEndSettlement::carryOverLedgers(const QString& d)
{
    Db& db = session_.db();
    const QString& mark = carryOverMark();
    // For each ledger: the row to keep per key is the latest dated up to D,
    // the larger id among rows of one date; every other row up to D goes and
    // the kept one becomes a carry-over row dated D.
    const auto keepOnly = [&](const QString& table, const QString& date, const QString& keys, const QString& where) {
        db.exec(QStringLiteral("delete from %1 where %2<=?1 and id not in (select id from (select id, row_number() "
                               "over (partition by %3 order by %2 desc, id desc) as rn from %1 where %2<=?1%4) "
                               "as ranked where rn=1)")
                    .arg(table, date, keys, where.isEmpty() ? QString() : QStringLiteral(" and ") + where),
            { d });
    };

    keepOnly(QStringLiteral("qmv_goodslist"), QStringLiteral("gl_kdrq"), QStringLiteral("g_sn,ck_sn"), {});
    db.exec(QStringLiteral("update qmv_goodslist set gl_sl=gl_kc,gl_dj=gl_pjjj,gl_zje=gl_kczje,gl_je=gl_kczje,"
                           "gl_sqje=0,gl_sqsl=0,gl_djh='',gl_flag='qc',ghs_name=?1,gl_note=?1,gl_kdrq=?2 "
                           "where gl_kdrq<=?2"),
        { mark, d });

    keepOnly(QStringLiteral("qmv_fpdjb"), QStringLiteral("fp_rq"), QStringLiteral("fp_type,fp_ghskh"),
        QStringLiteral("fp_check<>0 and fp_type in ('ghs','kh')"));
    db.exec(QStringLiteral("delete from qmv_fpdjb where fp_ljje=0 and fp_rq<=?"), { d });
    db.exec(QStringLiteral("update qmv_fpdjb set gl_djh='',fp_yfje=fp_ljje,fp_sfje=0,fp_kpje=0,fp_djtxt=?1,"
                           "fp_note=?1,fp_rq=?2 where fp_rq<=?2"),
        { mark, d });

    keepOnly(
        QStringLiteral("qmv_xjyh"), QStringLiteral("xj_rq"), QStringLiteral("xj_kmmc"), QStringLiteral("xj_chk='1'"));
    db.exec(QStringLiteral("update qmv_xjyh set xj_je=xj_ljje,gl_djh='',xj_note=?1,xj_rq=?2,xj_dlx=?1,ghs_name='' "
                           "where xj_rq<=?2"),
        { mark, d });

    keepOnly(QStringLiteral("qmv_ysyfk"), QStringLiteral("k_rq"), QStringLiteral("k_type,k_ghskh"),
        QStringLiteral("k_type in ('ghs','kh')"));
    db.exec(QStringLiteral("delete from qmv_ysyfk where k_ljje=0 and k_rq<=?"), { d });
    db.exec(QStringLiteral("update qmv_ysyfk set gl_djh='',k_yfje=k_ljje,k_sfje=0,k_yhje=0,k_qcje=0,k_djtxt=?1,"
                           "k_note=?1,k_rq=?2 where k_rq<=?2"),
        { mark, d });
}

const QStringList& YearEndSettlement::listColumns()
{
    static const QStringList cols { QStringLiteral("nj_jsrq"), QStringLiteral("nj_year"), QStringLiteral("nj_xm") };
    return cols;
}

bool YearEndSettlement::deleteRow(const ShownRow& row)
{
    if (row.isNull() || !prompt_.ask(QStringLiteral("您确定要删除当前选中的数据吗？")))
        return false;
    Db& db = session_.db();
    Transaction tr(db);
    // The row the list showed: one another PC deleted meanwhile (a
    // settlement run again deletes and writes its rows anew) is told, not
    // reported deleted by a statement that found nothing.
    if (!rowStillShown(db, row, &prompt_))
        return false;
    db.exec(QStringLiteral("delete from qmv_nj where id=?"), { row.key });
    tr.commit();
    return true;
}

} // namespace kav
