/*
 * Saves, loads and resets the system parameters and company data of an account set, then compares
 * three views of them: the editor's value map, the stored qmv_xtcs row and the settings held by
 * the session. The fixture loads company and values first, because a save sends both structures as
 * a whole and not just what a test has altered. Tests then change single entries, save and read
 * back. The scripted prompt answers questions and keeps the messages.
 */
#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "masterdata/sets/settings_editor.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

class SettingsParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
        editor.load(company, values);
    }
    // The column name is put into the statement text because SQL cannot bind identifiers. Values
    // come back as text, and the columns differ in how they read: a false cs_kp gives "False",
    // while a true cs_cgyh gives "1".
    QString xtcs(const char* column)
    {
        return db().value(QStringLiteral("select %1 from qmv_xtcs").arg(QLatin1String(column)));
    }
    bool save() { return editor.save(company, values); }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
    // Members are built in the order written, so the editor has to stand after the account set and
    // the prompt it is given.
    kav::SettingsEditor editor { prog.session(), prompt };
    kav::CompanyFields company;
    kav::XtcsValues values;
};

TEST_F(SettingsParamsTest, SavedParametersAreWhatTheLoaderReads)
{
    values["cs_cgdj"] = 1;
    values["cs_xsws"] = 9; // one digit typed: stored and shown as 8
    values["cs_cbjs"] = 3;
    // With this box off the 5 typed below is stored as 0, and totalDecimals() falls back to the 8
    // of cs_xsws.
    values["cs_zjews"] = false;
    values["cs_jews"] = 5;
    values["cs_hs"] = true;
    // Four decimals are kept: 13.123456 comes back as 13.1235.
    values["cs_tax"] = 13.123456;
    // The outer blanks are cut and three characters kept, so four signs become three.
    values["cs_hbfh"] = QStringLiteral(" $$$$ ");
    values["cs_cgyh"] = true;
    values["cs_shdj"] = true;
    values["cs_cs031"] = 4;
    ASSERT_TRUE(save());
    EXPECT_EQ(values.value("cs_xsws").toInt(), 8);

    const kav::SystemSettings& st = s().settings;
    EXPECT_EQ(st.cs_cgdj(), 1);
    EXPECT_EQ(st.amountDecimals, 8);
    EXPECT_EQ(st.qtyDecimals, 3);
    EXPECT_EQ(xtcs("cs_jews"), "0");
    EXPECT_EQ(st.totalDecimals(), 8); // without their own decimals totals keep the amount decimals
    EXPECT_DOUBLE_EQ(st.cs_tax(), 13.1235);
    EXPECT_EQ(st.cs_hbfh(), "$$$");
    EXPECT_TRUE(st.warehouseBinding());
    EXPECT_EQ(xtcs("cs_cgyh"), "1");
    EXPECT_TRUE(st.cs_shdj());
    EXPECT_EQ(st.formFontSize, 12);
}

TEST_F(SettingsParamsTest, DependentValuesAreStoredOnlyWithTheirCheckBox)
{
    // The typed value goes into the column's entry while the box is set to ticked; stored is the
    // text expected in the row. An unticked box gives 0 or False whatever was typed, and a
    // negative cs_zdzk gives 0 even when ticked.
    struct Case {
        const char* box;
        bool ticked;
        const char* column;
        QVariant typed;
        const char* stored;
    };
    const Case cases[] = {
        { "cs_jhzk", false, "cs_zdzk", 0.8, "0" },
        { "cs_jhzk", true, "cs_zdzk", 0.85, "0.85" },
        { "cs_jhzk", true, "cs_zdzk", -0.5, "0" },
        { "cs_hs", false, "cs_tax", 17.0, "0" },
        { "cs_zjews", true, "cs_jews", 3, "3" },
        { "cs_cs015", false, "cs_cs005", 30, "0" },
        { "cs_cs015", true, "cs_cs005", 30, "30" },
        { "cs_cs019", true, "cs_cs006", 12, "12" },
        { "cs_fzdw", false, "cs_cs003", true, "False" },
        { "cs_fzdw", true, "cs_cs003", true, "True" },
    };
    // The value map is carried from case to case, so each case has to set both its box and its
    // column.
    for (const Case& c : cases) {
        values[c.box] = c.ticked;
        values[c.column] = c.typed;
        ASSERT_TRUE(save());
        EXPECT_EQ(xtcs(c.column), c.stored) << c.column << " with " << c.box << " " << c.ticked;
    }
}

TEST_F(SettingsParamsTest, SaveWritesTheRowAnewKeepingStampAndHiddenChoices)
{
    // Sets columns to values a default row would not show, so the checks below can tell those a
    // save resets or empties from the three it keeps: cs_employdate, cs_dbdj and cs_cs032.
    db().exec("update qmv_xtcs set cs_kp=1, cs_sprk=1, cs_spck=1, cs_posfkws=5, cs_ts='x', cs_tmscff=3, cs_cs033=1, "
              "cs_employdate='2026-01-01', cs_dbdj=1, cs_cs032=1");
    editor.load(company, values); // the window opens on the changed row
    ASSERT_TRUE(save());
    // The second save shows that the row is replaced and not added to: the count stays 1.
    ASSERT_TRUE(save());
    EXPECT_EQ(db().value("select count(*) from qmv_xtcs"), "1");
    EXPECT_EQ(xtcs("cs_kp"), "False");
    EXPECT_EQ(xtcs("cs_sprk"), "False");
    EXPECT_EQ(xtcs("cs_spck"), "False");
    EXPECT_EQ(xtcs("cs_posfkws"), "2");
    EXPECT_EQ(xtcs("cs_ts"), "");
    EXPECT_EQ(xtcs("cs_tmscff"), ""); // not on the page: empty after a save
    EXPECT_EQ(xtcs("cs_cs033"), "");
    EXPECT_EQ(xtcs("cs_employdate"), "2026-01-01");
    EXPECT_EQ(xtcs("cs_dbdj"), "1");
    EXPECT_EQ(xtcs("cs_cs032"), "1");
    EXPECT_EQ(s().settings.reportFiles.kcdb, "kcdbd2.fr3");
}

TEST_F(SettingsParamsTest, CompanyDataAreRequiredCleanedAndCut)
{
    db().exec("update qmv_xtcs set cs_xsws=4");
    editor.load(company, values);
    company.name = QStringLiteral("  ");
    values["cs_xsws"] = 1;
    // A name made of blanks counts as missing. The refusal must come before the settings are
    // written: cs_xsws keeps its 4 although the map holds 1.
    EXPECT_FALSE(save());
    EXPECT_EQ(prompt.last(), "公司信息必须填写！");
    EXPECT_EQ(xtcs("cs_xsws"), "4");

    // The apostrophe is stored as ‘ and the outer blanks are cut. Of the 20 characters in jc the
    // first 16 remain, and the brackets in the address pass unchanged.
    company.name = QStringLiteral(" 张三's 公司 ");
    company.jc = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    company.address = QStringLiteral("路(1)号");
    ASSERT_TRUE(save());
    EXPECT_EQ(db().value("select c_name from qmv_company"), "张三‘s 公司");
    EXPECT_EQ(db().value("select c_jc from qmv_company"), "一二三四五六七八九十一二三四五六");
    EXPECT_EQ(db().value("select c_address from qmv_company"), "路(1)号");
    EXPECT_EQ(s().settings.company.c_jc, "一二三四五六七八九十一二三四五六");
}

TEST_F(SettingsParamsTest, AFailedSaveLeavesCompanyAndSettingsAsTheyWere)
{
    const QString name = db().value("select c_name from qmv_company");
    // Makes the insert into qmv_xtcs fail. The server needs a trigger function for this, while the
    // file database takes the raise in the trigger body.
    if (db().isServer()) {
        db().exec("create function refuse() returns trigger language plpgsql as "
                  "$$ begin raise exception 'refused'; end $$");
        db().exec("create trigger refuse before insert on qmv_xtcs for each row execute function refuse()");
    } else {
        db().exec("create trigger refuse before insert on qmv_xtcs begin select raise(abort, 'refused'); end");
    }
    company.name = QStringLiteral("新名称");
    EXPECT_THROW(save(), kav::DbError);
    // The new company name must not outlive the failed save, and the old settings row must still
    // be there.
    EXPECT_EQ(db().value("select c_name from qmv_company"), name);
    EXPECT_EQ(db().value("select count(*) from qmv_xtcs"), "1");
}

TEST_F(SettingsParamsTest, RestoringTheDefaultsAsksAndKeepsTheCompany)
{
    // All three differ from the defaults checked below (2, 2 and false), so a reset that did
    // nothing would show.
    values["cs_cgdj"] = 0;
    values["cs_xsws"] = 5;
    values["cs_mryt"] = true;
    company.name = QStringLiteral("我的公司");
    company.jc = QStringLiteral("我的");
    ASSERT_TRUE(save());

    prompt.no();
    EXPECT_FALSE(editor.restoreDefaults(values));
    EXPECT_EQ(xtcs("cs_xsws"), "5");

    prompt.yes();
    ASSERT_TRUE(editor.restoreDefaults(values));
    EXPECT_EQ(prompt.log.back().text, "默认系统设置已恢复！");
    EXPECT_EQ(xtcs("cs_employdate"), "1900-01-01");
    EXPECT_EQ(db().value("select c_name from qmv_company"), "我的公司");
    // The caller's map is refilled as well, so no separate load is needed after a reset.
    EXPECT_EQ(values.value("cs_cgdj").toInt(), 2);
    EXPECT_EQ(values.value("cs_xsws").toInt(), 2);
    EXPECT_EQ(values.value("cs_cbjs").toInt(), 2);
    EXPECT_EQ(values.value("cs_hbfh").toString(), "￥");
    EXPECT_EQ(values.value("cs_cs031").toInt(), 2);
    EXPECT_TRUE(values.value("cs_tx").toBool());
    EXPECT_FALSE(values.value("cs_mryt").toBool());
    EXPECT_EQ(s().settings.amountDecimals, 2);
    EXPECT_EQ(db().value("select count(*) from qmv_email"), "1");
}

TEST_F(SettingsParamsTest, TheWarehouseBindingsFollowEachOther)
{
    // The first two flags are the state after the click, and clicked names the box just changed.
    // The call leaves that box alone and adjusts only the other one.
    struct Case {
        bool shtc, cgyh;
        const char* clicked;
        bool shtcAfter, cgyhAfter;
    };
    const Case cases[] = {
        { true, false, "cs_shtc", true, true }, // ticking the wide binding ticks the operator binding
        { false, true, "cs_shtc", false, true }, // unticking it leaves the operator binding
        { true, false, "cs_cgyh", false, false }, // unticking the operator binding unticks the wide one
        { false, true, "cs_cgyh", false, true },
    };
    for (const Case& c : cases) {
        kav::XtcsValues v { { "cs_shtc", c.shtc }, { "cs_cgyh", c.cgyh } };
        kav::SettingsEditor::coupleBindings(v, QLatin1String(c.clicked));
        EXPECT_EQ(v.value("cs_shtc").toBool(), c.shtcAfter) << c.clicked;
        EXPECT_EQ(v.value("cs_cgyh").toBool(), c.cgyhAfter) << c.clicked;
    }
}

TEST_F(SettingsParamsTest, EveryParameterIsAColumnOfTheSettingsRow)
{
    // Compared with the database's own column list, so a parameter added to params() without its
    // column fails here under its name.
    const QStringList columns = db().columnNames("qmv_xtcs");
    for (const kav::XtcsParam& p : kav::SettingsEditor::params())
        EXPECT_TRUE(columns.contains(p.column)) << p.column.toStdString();
}

// An empty choice column (an older account set, a column added by an upgrade)
// reads as 0 like every other number of the row: the window opens on the
// first item, and saving stores it, the hidden choices too.
TEST_F(SettingsParamsTest, AnEmptyChoiceOpensOnItsFirstItemAndIsSavedAsZero)
{
    db().exec("update qmv_xtcs set cs_dysx=null, cs_cs031=null, cs_dbdj=null, cs_cs032=null");
    editor.load(company, values);
    for (const char* c : { "cs_dysx", "cs_cs031", "cs_dbdj", "cs_cs032" })
        EXPECT_EQ(values.value(QLatin1String(c)).toInt(), 0) << c;
    ASSERT_TRUE(save());
    for (const char* c : { "cs_dysx", "cs_cs031", "cs_dbdj", "cs_cs032" })
        EXPECT_EQ(xtcs(c), "0") << c;
    // With these choices at 0 the loader gives size 8, against 12 in the first test.
    EXPECT_EQ(s().settings.formFontSize, 8);
}

} // namespace
