/*
 * Writes pending documents straight into the tables and reads results back, so that posting can be
 * tested from a known state. SetUp must have run first, since the builders rely on its settings,
 * goods and second warehouse. Each builder draws a document number, inserts its rows with status 0
 * and returns the number for the test to approve; stockIn alone goes on to post. Defaults and the
 * test's own fields meet in merged(), where the test's fields win.
 */
#include "approval_fixture.h"

#include "core/codes.h"
#include "core/shared_routines.h"
#include "posting/approval/approve_trade.h"
#include "posting/kinds/trade_kinds.h"

#include <QStringList>

namespace kavtest {

namespace {

// The same name is the login's a_name and the a_name of the documents built here, so they count as
// the logged-in user's own.
const QString kOp = QStringLiteral("admin");

// Header and line tables, header column prefix and date column of a kind.
struct DocTables {
    const char* header;
    const char* lines;
    const char* p;
    const char* date;
};

DocTables tablesOf(const QString& kind)
{
    // LY and LT share their tables, as do SC and ST; within stockDoc such a pair differs only in
    // the kind passed on for the document number.
    static const QMap<QString, DocTables> t {
        { "DB", { "qmv_kcdbd", "qmv_dbsp", "db_", "db_dbrq" } },
        { "BS", { "qmv_bsd", "qmv_bssp", "bs_", "bs_bsrq" } },
        { "BY", { "qmv_byd", "qmv_bysp", "by_", "by_byrq" } },
        { "PD", { "qmv_kcpd", "qmv_kcpdsp", "pd_", "pd_rq" } },
        { "LY", { "qmv_bmlyd", "qmv_bmlysp", "ly_", "ly_rq" } },
        { "LT", { "qmv_bmlyd", "qmv_bmlysp", "ly_", "ly_rq" } },
        { "SC", { "qmv_scrkd", "qmv_scrksp", "sc_", "sc_rq" } },
        { "ST", { "qmv_scrkd", "qmv_scrksp", "sc_", "sc_rq" } },
    };
    // A kind not listed gives four null pointers, so callers must keep to the kinds above.
    return t.value(kind);
}

// Values of `extra` replace those of the same column in place, and new columns go to the end: {a
// 1, b 2} with {b 3, c 4} gives {a 1, b 3, c 4}. Without the replacing, insert() would name a
// column twice, which SQL rejects. Names are compared exactly, including case.
Fields merged(Fields base, const Fields& extra)
{
    for (const auto& e : extra) {
        bool replaced = false;
        for (auto& b : base) {
            if (b.first == e.first) {
                b.second = e.second;
                replaced = true;
            }
        }
        if (!replaced)
            base.push_back(e);
    }
    return base;
}

} // namespace

void ApprovalTest::useTestSettings(kav::Session& session)
{
    auto setting = [&](const char* column, const QString& value) {
        session.settings.values.insert(QString::fromLatin1(column), value);
    };
    for (const char* c : { "cs_cbjs", "cs_xsws", "cs_jews" })
        setting(c, QStringLiteral("2"));
    // The decimals are held twice, as text in the map and as these numbers; setting() changes the
    // map alone.
    session.settings.qtyDecimals = 2;
    session.settings.amountDecimals = 2;
    setting("cs_zjews", QStringLiteral("False"));
    setting("cs_kc", QStringLiteral("True"));
    setting("cs_kp", QStringLiteral("True"));
    setting("cs_cs007", QStringLiteral("False"));
    setting("cs_cs008", QStringLiteral("False"));
    setting("cs_cs001", QStringLiteral("False"));
    setting("cs_xsjgts", QStringLiteral("1"));
    setting("cs_cs009", QStringLiteral("False"));
    session.login.a_sn = QStringLiteral("100001");
    session.login.a_name = kOp;
    session.login.r_sn = QStringLiteral("100001");
}

void ApprovalTest::SetUp()
{
    useTestSettings(s());
    // Added with ck_default 0 so that W1 stays the default warehouse, and before addGoods, which
    // writes stock rows for both.
    insert(QStringLiteral("qmv_ckxx"), { { "ck_sn", W2 }, { "ck_name", "分仓库" }, { "ck_default", 0 } });
    for (const char* g : { "A", "B", "P", "S" })
        addGoods(QString::fromLatin1(g));
    kav::checkYhspKc(s());
    // In SQL null plus an amount stays null, so a total cost left null could never be added to.
    db().exec("update qmv_kcsp set kc_zcb=0 where kc_zcb is null");
}

// Columns, marks and parameters grow in step, so each value binds to its own column. Values are
// bound, but table and column names go into the statement as text; at least one field is needed.
void ApprovalTest::insert(const QString& table, const Fields& fields)
{
    QStringList cols, marks;
    kav::Params params;
    for (const auto& f : fields) {
        cols << f.first;
        marks << QStringLiteral("?");
        params.push_back(f.second);
    }
    db().exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(','), marks.join(',')), params);
}

// No row gives an empty string, the same as a single empty column; two empty columns give "|".
QString ApprovalTest::fields(const QString& sql, const kav::Params& params)
{
    const kav::Rows r = db().rows(sql, params);
    QStringList out;
    for (int c = 0; !r.empty() && c < r.columnCount(); ++c)
        out << r.text(0, c);
    return out.join('|');
}

void ApprovalTest::addGoods(const QString& goods, const QString& unit)
{
    insert(QStringLiteral("qmv_goods"),
        { { "g_sn", goods }, { "g_name", QStringLiteral("商品") + goods }, { "g_jm", goods }, { "dw_name", unit },
            { "g_kc", 0 }, { "g_pjjj", 0 }, { "g_cgpl", 0 }, { "g_xspl", 0 }, { "g_scjj", 0 }, { "g_gdcbj", 0 },
            { "g_jj", 0 } });
    // Both warehouses get a zero row, because an update of a missing stock row would change
    // nothing.
    for (const QString& w : { W1, W2 })
        insert(QStringLiteral("qmv_kcsp"),
            { { "g_sn", goods }, { "ck_sn", w }, { "kc_sl", 0 }, { "kc_zsl", 0 }, { "kc_xssl", 0 }, { "kc_cbj", 0 },
                { "kc_zcb", 0 } });
}

// Lines are written first while their amounts add up to the header's due amount; nothing is
// rounded. Price and quantity are per line unit: 2 units of factor 12 at price 30 give 24 base
// units and an amount of 60.
QString ApprovalTest::tradeDoc(const QString& kind, const QString& date, const std::vector<TradeLine>& lines,
    double paid, const QString& jsfs, const Fields& header)
{
    const kav::trade::TradeKind& k = kav::trade::tradeKind(kind);
    const QString l = k.l, p = k.h;
    const QString djh = kav::getNewDjhByDate(s(), k.header, "gl_djh", kind, date);
    double due = 0;
    for (const TradeLine& line : lines) {
        const double je = line.price * line.qty;
        due += je;
        Fields f { { "gl_djh", djh }, { "g_sn", line.goods }, { l + "dj", line.price }, { l + "sl", line.qty },
            { l + "zsl", line.qty * line.factor }, { l + "je", je }, { l + "zje", je }, { l + "tax", 0 },
            { l + "taxdj", line.price }, { l + "taxje", 0 }, { l + "dzl", 1 }, { l + "bz", "" },
            { "g_xlh", line.serials }, { "a_name", kOp }, { "gl_djh2", "" } };
        if (k.sales)
            f = merged(f,
                { { "g_zhxs", line.factor }, { l + "cbj", line.cost }, { l + "zcb", line.cost * line.qty },
                    { l + "lsj", 0 } });
        // Any negative `moved` means the whole quantity, while 0 is kept as nothing moved yet.
        // Returns don't get this column.
        if (!k.ret)
            f.push_back({ k.sales ? "ls_cksl" : "jh_rksl", line.moved < 0 ? line.qty : line.moved });
        if (k.sales && !k.ret)
            f = merged(f, { { "g_tmbz", "" }, { "t_zp", "" } });
        insert(k.lines, f);
    }
    // Only header amounts change sign: a return of 3 at 10, paid in full, has line amounts of 30
    // and header amounts of -30.
    const double sign = k.ret ? -1 : 1;
    Fields h { { "gl_djh", djh }, { k.partyCol(), "100001" }, { "ck_sn", W1 }, { k.dateCol, date },
        { p + "yfje", sign * due }, { p + "sfje", sign * paid }, { "u_sn", "100001" }, { p + "note", "" },
        { "a_name", kOp }, { p + "hkje", 0 }, { p + "fpno", "" }, { p + "fpje", 0 }, { p + "status", 0 },
        { p + "checker", "" }, { p + "chkrq", "" }, { p + "jsfs", jsfs }, { p + "kmmc", "现金" } };
    if (!k.ret)
        h = merged(h, { { p + "yhje", 0 }, { p + "yf", 0 }, { p + "bzf", 0 }, { p + "yffs", "" } });
    if (k.sales)
        h = merged(h, { { "hy_sn", "" }, { k.posFlag, 0 } });
    // The test's header fields come last so they override every default, as stockIn does with
    // ck_sn.
    insert(k.header, merged(h, header));
    return djh;
}

// No totals are worked out here: quantities and amounts are stored just as the caller gives them,
// and a line may also override the common fields.
QString ApprovalTest::stockDoc(
    const QString& kind, const QString& date, const Fields& header, const std::vector<Fields>& lines)
{
    const DocTables t = tablesOf(kind);
    const QString p = QString::fromLatin1(t.p);
    const QString djh = kav::getNewDjhByDate(s(), t.header, "gl_djh", kind, date);
    for (const Fields& line : lines)
        insert(t.lines, merged({ { "gl_djh", djh }, { "a_name", kOp }, { "g_xlh", "" } }, line));
    Fields h { { "gl_djh", djh }, { t.date, date }, { p + "status", 0 }, { p + "checker", "" }, { p + "chkrq", "" },
        { "u_sn", "100001" }, { p + "note", "" }, { "a_name", kOp } };
    // A DB document names two warehouses, out of W1 and into W2 by default; the other kinds name
    // one.
    if (kind == QLatin1String("DB"))
        h = merged(h, { { "ck_out", W1 }, { "ck_in", W2 } });
    else
        h.push_back({ "ck_sn", W1 });
    insert(t.header, merged(h, header));
    return djh;
}

QString ApprovalTest::payment(
    const QString& kind, const QString& date, double amount, double rounding, const QString& settled)
{
    // Every kind but SK is written as a supplier payment. Both parties use code 100001, so k_type
    // is what tells customer from supplier.
    const bool receipt = kind == QLatin1String("SK");
    const QString djh = kav::getNewDjhByDate(s(), "qmv_ysyfk_dj", "gl_djh", kind, date);
    insert(QStringLiteral("qmv_ysyfk_dj"),
        { { "gl_djh", djh }, { "k_rq", date }, { "k_fkfs", "现金" }, { "k_yfje", 0 }, { "k_sfje", amount },
            { "k_qcje", 0 }, { "k_yhje", 0 }, { "k_ljje", 0 }, { "k_mlje", rounding }, { "k_flag", -1 },
            { "k_type", receipt ? "kh" : "ghs" }, { "k_djlx", kind }, { "k_djtxt", receipt ? "收款" : "付款" },
            { "gl_djh2", settled }, { "k_note", settled.isEmpty() ? QString() : "单据【" + settled + "】收款 " },
            { "k_check", 0 }, { "k_checker", "" }, { "k_chkrq", "" }, { "u_sn", "100001" }, { "a_name", kOp },
            { "k_ghskh", "100001" } });
    return djh;
}

// The receipt is paid in full, so 10 pieces at 5 store 50 as both due and paid. It goes through
// the real approval instead of setting stock directly.
QString ApprovalTest::stockIn(const QString& goods, double qty, double price, const QString& date,
    const QString& warehouse, const QString& serials)
{
    const QString djh = purchase(
        "CJ", date, { { goods, price, qty, 1, -1, 0, serials } }, price * qty, "1", { { "ck_sn", warehouse } });
    // A prompt of its own leaves the fixture's `prompt` untouched for the test.
    kav::ScriptedPrompt quiet;
    // Throws because the ASSERT macros of GoogleTest need a function returning void, and a test
    // must not go on without its opening stock.
    if (kav::checkCgjh(s(), quiet, djh) != kav::ApproveResult::Posted)
        throw std::runtime_error("stock receipt not posted");
    return djh;
}

// Take one before and one after an action and pass both to difference() to see what the action
// changed.
Snapshot ApprovalTest::snapshot(const QStringList& without)
{
    return snapshotOf(db(), without);
}

QString ApprovalTest::difference(const Snapshot& before, const Snapshot& after)
{
    return snapshotDifference(before, after);
}

} // namespace kavtest
