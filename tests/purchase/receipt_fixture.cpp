/*
 * Sets up the session and stock data that purchase receipt tests start from, then builds and saves
 * receipts through the document service. A test adds draft lines under a document number, builds a
 * header with the same number and saves it. All helpers share one session and database, so a
 * change of login or settings affects the steps that follow.
 */
#include "receipt_fixture.h"

#include "core/system_settings.h"

namespace kavtest {

void ReceiptTest::SetUp()
{
    s().login.a_sn = QStringLiteral("100001");
    s().login.a_name = QStringLiteral("admin");
    s().login.r_sn = QStringLiteral("100001");
    kav::loadSystemSettings(s());
    // Overrides go in after the load and change only the session's in-memory values.
    setting(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    setting(QStringLiteral("cs_xsjgts"), QStringLiteral("1"));
    addGoods(QStringLiteral("A"), 12, QStringLiteral("6900001"));
    addGoods(QStringLiteral("B"), 5, QStringLiteral("6900002"));
    service_ = std::make_unique<kav::DocumentService>(s(), kav::purchaseReceiptKind());
}

QString ReceiptTest::row(const QString& sql, const kav::Params& params)
{
    const kav::Rows r = db().rows(sql, params);
    QStringList out;
    // Testing for an empty result first keeps text(0, c) off a missing row; the result is then an
    // empty string.
    for (int c = 0; !r.empty() && c < r.columnCount(); ++c)
        out << r.text(0, c);
    return out.join('/');
}

void ReceiptTest::addGoods(const QString& code, double price, const QString& barcode)
{
    // One price fills all three cost columns, and stock starts at 0.
    db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_kc,g_cgpl,g_jy,dw_name,g_sptm,gc_sn) "
              "values (?,?,?,?,?,?,0,0,0,'个',?,'')",
        { code, QStringLiteral("商品") + code, code, price, price, price, barcode });
}

void ReceiptTest::loginAs(const QString& name)
{
    // Only the name changes; a_sn and r_sn keep the values from SetUp.
    s().login.a_name = name;
}

QString ReceiptTest::addLine(
    const QString& djh, const QString& goods, double qty, double price, kav::DocumentService* other)
{
    kav::DocLineValues v;
    v.goods = goods;
    v.unit = QStringLiteral("个");
    // With equal prices, amount and total match: 3 at 12.00 gives 36.00 for both.
    v.price = v.taxPrice = price;
    v.qty = v.baseQty = qty;
    v.amount = v.total = qty * price;
    return (other ? *other : service()).insertLine(djh, today, v);
}

kav::DocHeaderInput ReceiptTest::input(const QString& djh, double paid, int jsfs)
{
    kav::DocHeaderInput in;
    in.djh = djh;
    in.date = today;
    in.party = QStringLiteral("100001");
    in.partyName = text("select ghs_name from qmv_ghsxx where ghs_sn='100001'");
    in.warehouse = QStringLiteral("100001");
    in.handler = QStringLiteral("100001");
    in.extra.insert(kav::cgjh_keys::paid, paid);
    in.extra.insert(kav::cgjh_keys::jsfs, jsfs);
    in.extra.insert(kav::cgjh_keys::account, QStringLiteral("现金"));
    return in;
}

QString ReceiptTest::save(const kav::DocHeaderInput& in)
{
    // The scripted answer must be queued before save asks for it.
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const auto r = service().save(prompt, in);
    // EXPECT lets the test run on after a failed save, so the number is returned either way.
    EXPECT_TRUE(r.saved) << prompt.last().toStdString();
    return r.djh;
}

} // namespace kavtest
