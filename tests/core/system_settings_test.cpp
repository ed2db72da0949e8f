/*
 * Checks how loadSystemSettings turns the settings tables and the rights of the logged-in role
 * into the settings held by the session. A test changes the tables through set() or plain SQL,
 * logs in as another role where rights matter, and then calls load(); until that call the session
 * still shows the old values. Since load() fills the session's one settings object again, values
 * can survive from an earlier load, and the last two tests depend on this when a column or table
 * has gone.
 */
#include "account_set.h"
#include "core/product_info.h"
#include "core/system_settings.h"
#include "qt_print.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

class SystemSettingsTest : public ::testing::Test {
protected:
    // Rights are texts with one digit for each right. The two roles have the same xsgl, 21 zeros,
    // and differ in qtcz: 200002 has a 1 as its 18th character, which gives it the sale prices.
    void SetUp() override
    {
        // Role 200001: no price rights at all; role 200002: sale prices only.
        db().exec("insert into qmv_role (r_sn, r_name, qtcz, xsgl) values ('200001', 'a', ?, ?), ('200002', 'b', ?, ?)",
            { QString(19, QLatin1Char('0')), QString(21, QLatin1Char('0')), QString(17, QLatin1Char('0')) + "1",
                QString(21, QLatin1Char('0')) });
        // The administrator is the starting point; a test for another role logs in again before it
        // loads.
        loginAs("100001", "admin", "100001");
    }
    // Fills in only the session's login fields. Rights and report files follow the new role at the
    // next load.
    void loginAs(const QString& aSn, const QString& aName, const QString& rSn)
    {
        s().login.a_sn = aSn;
        s().login.a_name = aName;
        s().login.r_sn = rSn;
    }
    // A column name cannot be bound as a parameter, so it is put into the statement text; the
    // value is bound, and an empty QVariant stores null. There is no where clause, so every row of
    // the table is changed.
    void set(const QString& column, const QVariant& v)
    {
        db().exec(QStringLiteral("update qmv_xtcs set %1=?").arg(column), { v });
    }
    // Returns the session's own object and not a copy: a reference kept from an earlier call shows
    // the new values after the next one.
    kav::SystemSettings& load()
    {
        kav::loadSystemSettings(s());
        return s().settings;
    }
    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
};

TEST_F(SystemSettingsTest, DefaultsOfANewAccountSet)
{
    const kav::SystemSettings& st = load();
    EXPECT_EQ(st.company.c_name, kav::productInfo().productCompany);
    EXPECT_EQ(st.company.c_jc, kav::productInfo().productCompanyBrand);
    EXPECT_EQ(st.company.c_lxr, "");
    EXPECT_EQ(st.amountDecimals, 2);
    EXPECT_EQ(st.qtyDecimals, 2);
    EXPECT_EQ(st.totalDecimals(), 2);
    EXPECT_EQ(st.formFontSize, 10);
    EXPECT_EQ(st.cs_cgdj(), 2);
    EXPECT_EQ(st.cs_xsdj(), 0);
    EXPECT_TRUE(st.cs_kc());
    EXPECT_FALSE(st.cs_shdj());
    EXPECT_FALSE(st.warehouseBinding());
    EXPECT_EQ(st.cs_hbfh(), "￥");
    EXPECT_EQ(st.cs_tax(), 0.0);
    EXPECT_EQ(st.text("cs_zdzk"), "0");
    EXPECT_EQ(st.text("cs_djrq"), "0");
    EXPECT_EQ(st.text("cs_employdate"), ""); // not part of the record
    // The administrator's role has every one of these rights.
    EXPECT_TRUE(st.canSeeCbj && st.canModiDjRq && st.canSeeXsj && st.canSeeAllPrice && st.canModiXscbj);
    EXPECT_EQ(st.reportFiles.spxs, "spxs.fr3");
    EXPECT_EQ(st.reportFiles.kcdb, "kcdbd.fr3");
    EXPECT_EQ(st.reportFiles.bmly, "bmlyd.fr3");
    // No backup row yet: both backups off until the first exit stores the defaults.
    EXPECT_EQ(st.backup.back_sj, 0);
    EXPECT_FALSE(st.backup.autoBackup());
    EXPECT_FALSE(st.backup.backupOnExit());
    EXPECT_EQ(st.jfsz.jf_jfgz, "1");
    EXPECT_EQ(st.jfsz.jf_hyrzk, "0");
    const kav::NumberFormatSettings nf = st.numberFormat();
    // The formatter takes its decimals as text, hence "2" here against the number 2 above.
    EXPECT_EQ(nf.totalDecimals, "2");
    EXPECT_EQ(nf.currencySymbol, "￥");
}

TEST_F(SystemSettingsTest, DecimalsAreNormalised)
{
    // The first four are stored in cs_xsws, cs_cbjs, cs_zjews and cs_jews; the last three are the
    // decimals expected after loading.
    struct Case {
        QVariant xsws, cbjs, zjews, jews;
        int amount, qty, total;
    };
    const QVariant null;
    // cs_zjews chooses where the totals get their decimals. At 0 they copy the amounts and cs_jews
    // is ignored, so 8, 0, 0, 5 gives totals of 8. At 1 cs_jews counts if it lies in 0 to 8, and
    // anything else gives 2. Null is treated differently by column: it reads as 0 for amounts and
    // quantities, but makes cs_jews fall back to 2.
    const Case cases[] = {
        { 3, 2, 0, 0, 3, 2, 3 }, // totals follow the amounts
        { 2, 2, 1, 0, 2, 2, 0 }, // totals keep their own decimals
        { 2, 2, 1, 9, 2, 2, 2 }, // out of range
        { 2, 2, 1, -1, 2, 2, 2 },
        { 2, 2, 1, null, 2, 2, 2 }, // empty
        { 2, 2, 1, 8, 2, 2, 8 },
        { 9, 9, 0, 0, 2, 2, 2 }, // amounts and quantities outside 0..8
        { -1, -3, 0, 0, 2, 2, 2 },
        { null, null, 0, 0, 0, 0, 0 }, // null reads as 0 decimals
        { 8, 0, 0, 5, 8, 0, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.xsws.toString() + "/" + c.cbjs.toString() + "/" + c.zjews.toString() + "/" + c.jews.toString())
                         .toStdString());
        set("cs_xsws", c.xsws);
        set("cs_cbjs", c.cbjs);
        set("cs_zjews", c.zjews);
        set("cs_jews", c.jews);
        const kav::SystemSettings& st = load();
        EXPECT_EQ(st.amountDecimals, c.amount);
        EXPECT_EQ(st.qtyDecimals, c.qty);
        EXPECT_EQ(st.totalDecimals(), c.total);
        // The text of the setting carries the normalised value and not the stored one: a stored 9
        // reads as "2", and a stored 0 as "3" when the totals follow amounts with 3 decimals.
        EXPECT_EQ(st.text("cs_jews"), QString::number(c.total));
    }
}

TEST_F(SystemSettingsTest, FontSizeAndEmptyTexts)
{
    set("cs_cs031", 4);
    set("cs_zdzk", QVariant());
    set("cs_djrq", QVariant());
    set("cs_hbfh", QVariant());
    // cs_cs031 holds a code rather than a size in points: 4 stands for size 12. The null cs_zdzk
    // and cs_djrq read as 0, as they do in a new account set.
    const kav::SystemSettings& st = load();
    EXPECT_EQ(st.formFontSize, 12);
    EXPECT_EQ(st.text("cs_zdzk"), "0");
    EXPECT_EQ(st.cs_djrq(), 0);
    EXPECT_EQ(st.cs_hbfh(), "");
    EXPECT_EQ(st.numberFormat().currencySymbol, "");
}

TEST_F(SystemSettingsTest, ReportFilesBySettingsAndRights)
{
    struct Case {
        const char* role;
        int lsj;
        int dbdj;
        const char* spxs;
        const char* xsth;
        const char* kcdb;
        const char* cost; // cgjh, then the others follow the same variant
    };
    // Three choices are made separately. The sale reports take variant 4 without the sale-price
    // right, otherwise 2 when cs_lsj is 1. The transfer takes 2 when cs_dbdj is 1, whatever the
    // role, otherwise 3 without the cost-price right. The purchase and material reports look at
    // the cost-price right alone. So 200001 with 0 and 1 gets spxs4, kcdbd2 and cgjh2.
    const Case cases[] = {
        { "100001", 0, 0, "spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3" },
        { "100001", 1, 1, "spxs2.fr3", "xsth2.fr3", "kcdbd2.fr3", "cgjh.fr3" },
        { "100001", 0, 2, "spxs.fr3", "xsth.fr3", "kcdbd.fr3",
            "cgjh.fr3" }, // preset purchase price keeps the plain one
        // Without the cost-price right a transfer at cost prints without its
        // prices and amounts.
        { "200002", 1, 0, "spxs2.fr3", "xsth2.fr3", "kcdbd3.fr3", "cgjh2.fr3" },
        { "200002", 0, 2, "spxs.fr3", "xsth.fr3", "kcdbd3.fr3", "cgjh2.fr3" },
        { "200001", 1, 0, "spxs4.fr3", "xsth4.fr3", "kcdbd3.fr3", "cgjh2.fr3" }, // no sale-price right wins
        { "200001", 0, 1, "spxs4.fr3", "xsth4.fr3", "kcdbd2.fr3", "cgjh2.fr3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " lsj " + std::to_string(c.lsj) + " dbdj " + std::to_string(c.dbdj));
        // Has to come before load(), which picks the files by the rights of the role logged in at
        // that moment.
        loginAs("100002", "x", c.role);
        set("cs_lsj", c.lsj);
        set("cs_dbdj", c.dbdj);
        const kav::ReportFiles& f = load().reportFiles;
        EXPECT_EQ(f.spxs, c.spxs);
        EXPECT_EQ(f.xsth, c.xsth);
        EXPECT_EQ(f.kcdb, c.kcdb);
        EXPECT_EQ(f.cgjh, c.cost);
        // The remaining cost reports switch together with cgjh, so the table needs only that one
        // name.
        const bool plain = QString(c.cost) == "cgjh.fr3";
        EXPECT_EQ(f.cgth, plain ? "cgth.fr3" : "cgth2.fr3");
        EXPECT_EQ(f.bmly, plain ? "bmlyd.fr3" : "bmlyd2.fr3");
        EXPECT_EQ(f.bmth, plain ? "bmthd.fr3" : "bmthd2.fr3");
        EXPECT_EQ(f.scrk, plain ? "scrkd.fr3" : "scrkd2.fr3");
        EXPECT_EQ(f.sctk, plain ? "sctkd.fr3" : "sctkd2.fr3");
    }
}

TEST_F(SystemSettingsTest, RightsFlags)
{
    loginAs("100002", "x", "200002");
    const kav::SystemSettings& st = load();
    EXPECT_FALSE(st.canSeeCbj);
    EXPECT_FALSE(st.canModiDjRq);
    EXPECT_TRUE(st.canSeeXsj);
    // Seeing all prices takes both rights, and this role lacks the one for cost prices.
    EXPECT_FALSE(st.canSeeAllPrice);
    EXPECT_FALSE(st.canModiXscbj);
    // priceRights() hands the same flags on and must agree with the settings.
    EXPECT_FALSE(st.priceRights().canSeeCbj);
    EXPECT_TRUE(st.priceRights().canSeeXsj);
}

TEST_F(SystemSettingsTest, BackupSettings)
{
    // Leaves the inserted row as the only one, whatever the account set started with.
    db().exec("delete from qmv_backup");
    db().exec("insert into qmv_backup (back_auto, back_sj, back_days, back_path, back_exit) "
              "values (0, 12, 15, 'x', 1)");
    kav::BackupSettings b = load().backup;
    EXPECT_EQ(b.back_exit, "1");
    // The stored 0 comes back as the text "False" while the 1 in back_exit comes back as "1", so
    // the on/off checks have to understand both spellings.
    EXPECT_EQ(b.back_auto, "False"); // stays as read, and counts as off
    EXPECT_EQ(b.back_sj, 12);
    EXPECT_TRUE(b.backupOnExit());
    EXPECT_FALSE(b.autoBackup());
    db().exec("drop table qmv_backup");
    // A missing backup table is an error that reaches the caller, unlike the missing points table
    // below.
    EXPECT_THROW(kav::loadSystemSettings(s()), kav::DbError);
}

TEST_F(SystemSettingsTest, AMissingColumnKeepsTheLaterValues)
{
    // This first load supplies the values that must survive the second one.
    load();
    set("cs_kc", 0); // before the missing column
    set("cs_tx", 0); // after it
    set("cs_xsws", 4); // the integers are taken after every column
    set("cs_cbjs", 9);
    // Reading stops at the missing column. cs_kc comes before it and takes the new 0; cs_tx comes
    // after it and stays true from the first load. The decimals are never reached, so the stored 4
    // has no effect and amounts keep 2.
    db().exec("alter table qmv_xtcs drop column cs_cs023");
    const kav::SystemSettings& st = load();
    EXPECT_FALSE(st.cs_kc());
    EXPECT_TRUE(st.cs_tx());
    EXPECT_EQ(st.amountDecimals, 2);
    EXPECT_EQ(st.qtyDecimals, 2);
}

TEST_F(SystemSettingsTest, MissingPointsTableIsIgnored)
{
    db().exec("update qmv_jfsz set jf_jfgz=3");
    // Needed before the table is dropped: the default is "1", so finding "3" at the end shows that
    // the loaded value was kept and not reset.
    load();
    db().exec("drop table qmv_jfsz");
    EXPECT_NO_THROW(load());
    EXPECT_EQ(s().settings.jfsz.jf_jfgz, "3");
}

} // namespace
