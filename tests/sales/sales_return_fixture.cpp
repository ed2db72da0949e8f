/*
 * Builds the data the sales return tests start from and gives them shorthand for the documents
 * around a return. SetUp prepares session, settings and goods; receive brings stock in through the
 * receipt service, and sell writes a bill straight into the tables before posting it. addLine,
 * input and save then take a return from draft line to saved document, linked by the document
 * number each step hands on. The return steps share the fixture's prompt, so a test can read what
 * was said, while receive and sell answer through prompts of their own.
 */
#include "sales_return_fixture.h"

#include "core/codes.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "posting/approval/approve_trade.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgjh.h"

#include <QTime>

namespace kavtest {

void SalesReturnTest::SetUp()
{
    s().login.a_sn = QStringLiteral("100001");
    s().login.a_name = QStringLiteral("admin");
    s().login.r_sn = QStringLiteral("100001");
    // Loaded before the overrides below, so that the values set here are the ones the tests run
    // with.
    kav::loadSystemSettings(s());
    setting(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    setting(QStringLiteral("cs_xsjgts"), QStringLiteral("1"));
    setting(QStringLiteral("cs_kc"), QStringLiteral("1"));
    setting(QStringLiteral("cs_fzdw"), QStringLiteral("1"));
    setting(QStringLiteral("cs_zjews"), QStringLiteral("0"));
    setting(QStringLiteral("cs_xt"), QStringLiteral("0"));
    setting(QStringLiteral("cs_possk"), QStringLiteral("0"));
    setting(QStringLiteral("cs_xsdj"), QStringLiteral("0"));
    setting(QStringLiteral("cs_tax"), QStringLiteral("0"));
    setting(QStringLiteral("cs_xsje"), QStringLiteral("1"));
    s().settings.amountDecimals = 2;
    const struct {
        const char* code;
        double sale, retail;
        const char* barcode;
    } goods[] = { { "A", 20, 25, "6900001" }, { "B", 8, 10, "6900002" } };
    for (const auto& g : goods)
        db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
                  "dw_name,g_sptm,gc_sn,g_gdcbj) values (?,?,?,0,0,0,?,?,0,0,0,0,'个',?,'',0)",
            { g.code, QStringLiteral("商品") + g.code, g.code, g.sale, g.retail, g.barcode });
    // The carton's prices are not twelve times the piece's (230 against 12 × 20 = 240), so a test
    // can tell a unit's own price from a multiplied one.
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values ('A','箱','6900012',12,230,280)");
    db().exec("insert into qmv_goodstm (g_sn,g_tmbz,g_sptm) values ('B','旧包装','6900099')");
    service_ = std::make_unique<kav::DocumentService>(s(), kav::salesReturnKind());
}

// Without rows the result is "", the same as for a single empty column, so comparing with "" does
// not prove that a row exists.
QString SalesReturnTest::row(const QString& sql, const kav::Params& params)
{
    const kav::Rows r = db().rows(sql, params);
    QStringList out;
    for (int c = 0; !r.empty() && c < r.columnCount(); ++c)
        out << r.text(0, c);
    return out.join('/');
}

// The ASSERTs leave only this helper: after a failure the calling test runs on, without the stock.
void SalesReturnTest::receive(const QString& goods, double qty, double price)
{
    kav::DocumentService receipts(s(), kav::purchaseReceiptKind());
    kav::DocLineValues v;
    v.goods = goods;
    v.unit = QStringLiteral("个");
    v.price = v.taxPrice = price;
    v.qty = v.baseQty = qty;
    // Base quantity equals quantity because the line is in the base unit; 10 pieces at 16 give
    // 160, which is also entered as paid below.
    v.amount = v.total = qty * price;
    const QString n = receipts.insertLine(receipts.newNumber(today), today, v);
    kav::DocHeaderInput in;
    in.djh = n;
    in.date = today;
    in.party = QStringLiteral("100001");
    in.partyName = text("select ghs_name from qmv_ghsxx where ghs_sn='100001'");
    in.warehouse = W;
    in.handler = QStringLiteral("100001");
    in.extra.insert(kav::cgjh_keys::paid, qty * price);
    in.extra.insert(kav::cgjh_keys::jsfs, 1);
    kav::ScriptedPrompt quiet;
    quiet.answers.push_back(kav::Prompt::Answer::Yes);
    const auto r = receipts.save(quiet, in);
    ASSERT_TRUE(r.saved);
    ASSERT_EQ(kav::checkCgjh(s(), quiet, r.djh), kav::ApproveResult::Posted);
}

// Returns the number even when posting fails, since EXPECT only records the failure.
QString SalesReturnTest::sell(const std::vector<SaleLine>& lines, double paid)
{
    // After the receipts of the same day, so that the stock is there when it goes.
    const QString date = today + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm"));
    const QString djh = kav::getNewDjhByDate(s(), "qmv_lsxsd", "gl_djh", "XS", today);
    // The header's amount due is summed from the lines: 3 × 20 and 2 × 8 give 76. With 0 paid, 4 ×
    // 20 leaves the customer owing 80.
    double due = 0;
    for (const SaleLine& l : lines) {
        const double je = l.qty * l.price;
        due += je;
        // Factor 1 and tax 0 make base quantity equal quantity and both amounts equal je. The cost
        // is the caller's, not looked up, so it should match the stock's cost, such as 13 after
        // receipts of 10 at 10 and 10 at 16.
        db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zsl,ls_je,ls_zje,ls_tax,ls_taxdj,ls_taxje,ls_dzl,"
                  "ls_bz,g_xlh,a_name,gl_djh2,g_zhxs,ls_cbj,ls_zcb,ls_lsj,ls_cksl,g_tmbz,t_zp,dw_name,g_sptm) values "
                  "(?,?,?,?,?,?,?,0,?,0,1,'',?,'admin','',1,?,?,0,?,'','','个','')",
            { djh, l.goods, l.price, l.qty, l.qty, je, je, l.price, l.serials, l.cost, l.cost * l.qty, l.qty });
    }
    // The bill starts unapproved and not marked as returned (ls_status and ls_th 0, ls_fdmc
    // empty); the approval below does the posting.
    db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_hkje,ls_fpno,"
              "ls_fpje,ls_status,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,ls_yhje,ls_yf,ls_bzf,ls_yffs,hy_sn,ls_dhbz,ls_th,"
              "ls_fdmc) values (?,?,?,?,?,?,'100001','整单备注','admin',0,'',0,0,'','',1,'现金',0,0,0,'','',0,0,'')",
        { djh, Customer, W, date, due, paid });
    kav::ScriptedPrompt quiet;
    quiet.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_EQ(kav::checkSpxs(s(), quiet, djh), kav::ApproveResult::Posted);
    return djh;
}

QString SalesReturnTest::addLine(
    const QString& djh, const QString& goods, double qty, double price, const QString& serials)
{
    kav::LineEditor e(s(), kav::salesReturnKind(), { kav::LineEditMode::New, goods, 0, djh, today, W, Customer });
    if (!serials.isEmpty())
        e.serialsChanged(serials);
    e.priceChanged(price);
    e.quantityChanged(qty);
    EXPECT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
    // The editor's own number is returned; callers should go on with it rather than with the one
    // passed in.
    return e.djh();
}

// Amounts are passed positive and stored negative by the save. A non-empty sale makes this the
// whole return of that bill, which the save then marks.
kav::DocHeaderInput SalesReturnTest::input(const QString& djh, double paid, const QString& sale)
{
    kav::DocHeaderInput in;
    in.djh = djh;
    in.date = today;
    in.party = Customer;
    in.partyName = text("select kh_name from qmv_khxx where kh_sn=?", { Customer });
    in.warehouse = W;
    in.handler = QStringLiteral("100001");
    in.handlerName = text("select u_name from qmv_user where u_sn='100001'");
    in.extra.insert(kav::xsth_keys::paid, paid);
    in.extra.insert(kav::xsth_keys::account, QStringLiteral("现金"));
    in.extra.insert(kav::xsth_keys::sourceSale, sale);
    return in;
}

QString SalesReturnTest::save(const kav::DocHeaderInput& in)
{
    // Queued anew for each call, to answer the question asked before saving.
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const auto r = service().save(prompt, in);
    return r.saved ? r.djh : QString();
}

} // namespace kavtest
