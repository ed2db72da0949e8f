/*
 * Checks the functions that read customer prices, unit factors, stock, barcodes, defaults and
 * partner lists from the account set's tables. The fixture adds one customer, one product and one
 * larger unit of it to what ServicesTest provides; each test then changes rows or settings and
 * calls the kav functions through s(). Settings and rows changed early in a test stay in force for
 * its later lines, so the order of the statements matters.
 */
#include "core/lookups.h"
#include "services_fixture.h"

#include <QVariant>

using kavtest::ServicesTest;

namespace {

class LookupsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        s().settings.amountDecimals = 2;
        // 100001 is the built-in retail customer.
        db().exec("insert into qmv_khxx (kh_sn, kh_name, kt_sn) values ('100002', '批发客户', '1002')");
        // G1 has a preset price of 10 and a second-grade price of 8.5, which customer 100002 gets
        // through its kt_sn of 1002.
        db().exec("insert into qmv_goods (g_sn, dw_name, g_sj, g_sj2) values ('G1', '个', 10, 8.5)");
        // The box has prices of its own, 110 and 95. They are not 12 times the piece prices, so a
        // result shows which row it was read from.
        db().exec("insert into qmv_goodsdw (g_sn, dw_name, g_zhxs, g_sj, g_sj2, g_sptm) "
                  "values ('G1', '箱', 12, 110, 95, 'TM-BOX')");
    }
    // Stores a sale of G1 as a header and one line, tied together by gl_djh. Customer, status and
    // date are on the header only, so a last-price lookup has to go through both tables. Status 1
    // is approved, 0 pending.
    void sale(const QString& number, const QString& customer, const QString& unit, double price, int status,
        const QString& date = QStringLiteral("2024-03-07"))
    {
        db().exec("insert into qmv_lsxsd (gl_djh, kh_sn, ls_status, ls_xsrq) values (?, ?, ?, ?)",
            { number, customer, status, date });
        db().exec(
            "insert into qmv_lsxssp (gl_djh, g_sn, dw_name, ls_dj) values (?, 'G1', ?, ?)", { number, unit, price });
    }
};

TEST_F(LookupsTest, CustomerPriceChain)
{
    // The sources are tried in order: a quoted price, then the last approved sale if cs_xsdj is 1,
    // then the grade price if cs_cs013 is 1, and at the end the preset g_sj. Each flag below adds
    // or removes one source.
    struct Case {
        const char* name;
        const char* xsdj; // 0 preset price, 1 the customer's last price
        const char* gradesOn; // cs_cs013
        const char* customer;
        bool priceList; // a quoted price 9.9 exists
        bool lastSale; // an approved sale at 9.2 exists (and a pending one at 1)
        bool grade2Null;
        const char* expected;
    };
    const Case cases[] = {
        { "price list first", "0", "1", "100002", true, true, false, "9.9" },
        { "price list also with last-price mode", "1", "0", "100001", true, true, false, "9.9" },
        { "last approved sale", "1", "0", "100001", false, true, false, "9.2" },
        { "last sale else grade price", "1", "1", "100002", false, false, false, "8.5" },
        { "last sale else preset price", "1", "0", "100002", false, false, false, "10" },
        { "grade price", "0", "1", "100002", false, true, false, "8.5" },
        { "grade price empty: preset", "0", "1", "100002", false, false, true, "10" },
        { "grades off: preset", "0", "0", "100002", false, true, false, "10" },
        { "retail customer: preset", "0", "1", "100001", false, false, false, "10" },
        { "unset mode: preset", "", "1", "100002", false, true, false, "10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and reuse the same document numbers, so rows of the case
        // before must go first or they would supply the price.
        db().exec("delete from qmv_khbj");
        db().exec("delete from qmv_lsxsd");
        db().exec("delete from qmv_lsxssp");
        // An empty QVariant is stored as NULL, which makes the grade price fall through to the
        // preset one. Writing 8.5 in the other cases undoes it.
        db().exec("update qmv_goods set g_sj2=?", { c.grade2Null ? QVariant() : QVariant(8.5) });
        setSetting("cs_xsdj", c.xsdj);
        setSetting("cs_cs013", c.gradesOn);
        // The customer has two quotes for the same product; 9.9, the one inserted second, has to
        // win over 5.
        if (c.priceList)
            db().exec("insert into qmv_khbj (g_sn, kh_sn, kb_bj) values ('G1', ?, 5), ('G1', ?, 9.9)",
                { c.customer, c.customer });
        // The two later sales would give 1 or 100 if status or unit were left out of the lookup;
        // only the first one, at 9.2, counts for the main unit.
        if (c.lastSale) {
            sale("XS24030710001", c.customer, "个", 9.2, 1);
            sale("XS24030710002", c.customer, "个", 1, 0); // pending: ignored
            sale("XS24030710003", c.customer, "箱", 100, 1); // another unit: ignored
        }
        EXPECT_EQ(kav::getKhXsj(s(), c.customer, "G1"), c.expected);
    }
}

TEST_F(LookupsTest, CustomerPriceRoundsHalfAwayFromZero)
{
    struct Case {
        double price;
        int decimals;
        const char* expected;
    };
    // Each price ends in a 5 just past the kept decimals. In these cases it goes up the number
    // line: 12.345 becomes 12.35, while -12.345 becomes -12.34.
    const Case cases[]
        = { { 12.345, 2, "12.35" }, { -12.345, 2, "-12.34" }, { 12.5, 0, "13" }, { 1.0005, 3, "1.001" } };
    for (const Case& c : cases) {
        db().exec("update qmv_goods set g_sj=?", { c.price });
        s().settings.amountDecimals = c.decimals;
        EXPECT_EQ(kav::getKhXsj(s(), "100001", "G1"), c.expected) << c.price;
    }
    // An unknown product gives the text 0, not an empty text or an exception.
    EXPECT_EQ(kav::getKhXsj(s(), "100001", "NOSUCH"), "0");
}

TEST_F(LookupsTest, CustomerPricePerUnit)
{
    setSetting("cs_cs013", "1");
    setSetting("cs_xsdj", "1");
    sale("XS24030710001", "100002", "箱", 101, 1, "2024-03-05");
    sale("XS24030710002", "100002", "箱", 102, 1, "2024-03-06");
    // Both sales are approved and for the same unit, so the later one, of 2024-03-06, decides.
    EXPECT_EQ(kav::getKhDwXsj(s(), "100002", "G1", "箱"), "102");
    setSetting("cs_xsdj", "0");
    // With last-price mode off the price comes from the unit's own row: 95 by grade here, 110 for
    // the retail customer below, and 0 for a unit the product does not have.
    EXPECT_EQ(kav::getKhDwXsj(s(), "100002", "G1", "箱"), "95");
    EXPECT_EQ(kav::getKhDwXsj(s(), "100001", "G1", "箱"), "110");
    EXPECT_EQ(kav::getKhDwXsj(s(), "100001", "G1", "盒"), "0");
}

TEST_F(LookupsTest, CustomerGrade)
{
    // Until the grade setting is on, the customer's own 1002 is ignored and 1000 is returned. An
    // unknown customer gets 1000 even with it on.
    EXPECT_EQ(kav::getKhType(s(), "100002"), "1000");
    setSetting("cs_cs013", "True");
    EXPECT_EQ(kav::getKhType(s(), "100002"), "1002");
    EXPECT_EQ(kav::getKhType(s(), "999999"), "1000");
}

TEST_F(LookupsTest, UnitsBarcodesAndStock)
{
    EXPECT_EQ(kav::getDwZhxs(s(), "G1", "箱"), 12.0);
    // The main unit has no row in qmv_goodsdw; its factor is 1.
    EXPECT_EQ(kav::getDwZhxs(s(), "G1", "个"), 1.0);
    EXPECT_EQ(kav::getKcsl(s(), "100001", "G1"), "0");
    db().exec("insert into qmv_kcsp (g_sn, ck_sn, kc_sl) values ('G1', '100001', 7.5)");
    EXPECT_EQ(kav::getKcsl(s(), "100001", "G1"), "7.5");

    db().exec("update qmv_goods set g_sptm='TM-MAIN'");
    db().exec("insert into qmv_goodstm (g_sn, g_sptm) values ('G1', 'TM-EXTRA1'), ('G1', 'TM-EXTRA2')");
    EXPECT_EQ(kav::getSpTm(s(), "G1", "箱"), "TM-MAIN"); // auxiliary units off
    setSetting("cs_fzdw", "1");
    EXPECT_EQ(kav::getSpTm(s(), "G1", "箱"), "TM-BOX");
    EXPECT_EQ(kav::getSpTm(s(), "G1", "个"), "TM-MAIN");
    db().exec("update qmv_goods set g_sptm=''");
    // With no main barcode the first of the extra ones is used.
    EXPECT_EQ(kav::getSpTm(s(), "G1", "个"), "TM-EXTRA1");
}

TEST_F(LookupsTest, Defaults)
{
    EXPECT_EQ(kav::getDefaultGhsSn(s()), "100001");
    EXPECT_EQ(kav::getDefaultKhName(s()), "普通客户");
    EXPECT_EQ(kav::getDefaultCkName(s()), "主仓库");
    EXPECT_EQ(kav::getDefaultUserName(s()), "默认员工");
    db().exec("delete from qmv_ghsxx");
    // No supplier at all gives an empty text, so callers must expect one.
    EXPECT_EQ(kav::getDefaultGhsSn(s()), "");
    db().exec("insert into qmv_ghsxx (ghs_sn, ghs_name, ghs_default, ghs_forbid) values "
              "('100001', 'a', 0, 0), ('100002', 'b', 1, 1), ('100003', 'c', 1, 0)");
    // 100002 is marked default too but is forbidden, so the search goes on to 100003.
    EXPECT_EQ(kav::getDefaultGhsSn(s()), "100003");
    EXPECT_EQ(kav::getDefaultGhsName(s()), "c");
    db().exec("update qmv_ghsxx set ghs_default=0");
    // Without any default mark, the first supplier that is not forbidden is taken.
    EXPECT_EQ(kav::getDefaultGhsSn(s()), "100001");

    db().exec("update qmv_khxx set kh_default=0");
    db().exec("update qmv_khxx set kh_default=1 where kh_sn='100002'");
    EXPECT_EQ(kav::getDefaultKhSn(s()), "100002");
    EXPECT_EQ(kav::getDefaultKhName(s()), "批发客户");

    db().exec("insert into qmv_ckxx (ck_sn, ck_name, ck_default) values ('100002', '二号仓', 0)");
    EXPECT_EQ(kav::getDefaultCkSn(s()), "100001");
    db().exec("update qmv_ckxx set ck_default=0");
    EXPECT_EQ(kav::getDefaultCkName(s()), "主仓库");

    db().exec("insert into qmv_user (u_sn, u_name) values ('100002', '')");
    EXPECT_EQ(kav::getDefaultUserSn(s()), "100002"); // a staff row without a name comes first
    // The name does not come from the row that gave the number above, so the two calls need not
    // describe the same person.
    EXPECT_EQ(kav::getDefaultUserName(s()), "默认员工");
}

TEST_F(LookupsTest, StaffCountersAndImportCatalogue)
{
    db().exec("update qmv_user set u_cgpl=0, u_xspl=3 where u_sn='100001'");
    kav::addUserCgpl(s(), "100001");
    kav::addUserXspl(s(), "100001");
    // Joined into one text, so one comparison shows that each call raised its own counter by one:
    // 0 to 1 and 3 to 4.
    EXPECT_EQ(db().value("select u_cgpl || '/' || u_xspl from qmv_user"), "1/4");
    EXPECT_EQ(kav::getImportFieldId(s(), "商品名称", "qmv_goods"), "g_name");
    // The same caption finds nothing under another table: caption and table must both match.
    EXPECT_EQ(kav::getImportFieldId(s(), "商品名称", "qmv_khxx"), "");
    EXPECT_EQ(kav::getImportFieldId(s(), "没有的列", "qmv_goods"), "");
}

TEST_F(LookupsTest, PartnerListsFollowTheWarehouseScope)
{
    // The ck_asn list holds 100002, the user who logs in further down, which puts this warehouse
    // in that user's scope.
    db().exec("insert into qmv_ckxx (ck_sn, ck_name, ck_asn) values ('100002', '二号仓', '100002,')");
    db().exec("delete from qmv_ghsxx");
    // A ck_sn of -1 stands for all warehouses. The fourth supplier is forbidden and must be
    // missing from every list below.
    db().exec("insert into qmv_ghsxx (ghs_sn, ghs_name, ck_sn, ghs_forbid) values ('1', 'all', '-1', 0), "
              "('2', 'main', '100001', 0), ('3', 'second', '100002', 0), ('4', 'off', '-1', 1)");
    db().exec("update qmv_khxx set ck_sn='100002' where kh_sn='100002'");
    auto names = [](const kav::Rows& r, const char* col) {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, col);
        return out.join(',');
    };
    EXPECT_EQ(names(kav::openGhsList(s(), "0"), "ghs_name"), "all,main,second");
    // The argument 1 turns the order round.
    EXPECT_EQ(names(kav::openGhsList(s(), "1"), "ghs_name"), "second,main,all");
    setSetting("cs_shtc", "1");
    EXPECT_EQ(names(kav::openGhsList(s(), "0"), "ghs_name"), "all,main,second"); // administrator
    loginAs("100002", "lily", "200001");
    // The supplier of warehouse 100001 drops out, as that warehouse is outside this user's scope;
    // the one marked -1 stays.
    EXPECT_EQ(names(kav::openGhsList(s(), "0"), "ghs_name"), "all,second");
    EXPECT_EQ(names(kav::openKhList(s(), "0"), "ktname"), "零售客户,二级"); // 100001 is of all warehouses
}

} // namespace
