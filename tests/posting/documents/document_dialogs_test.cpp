/*
 * Runs the dialog logic behind stock and sales documents against a scratch account set, without
 * showing a window. It covers handler lists, remark presets, print template choice, date and
 * number changes, and moving a document to a new number. A shared fixture logs an operator in and
 * adds staff; each test then writes its own rows, calls the class under test with the fixture's
 * session, and reads the tables back. Questions and messages go to a scripted prompt, so answers
 * must be queued before the call that asks. Today's date is passed to the date steps as an
 * argument, which keeps the expected numbers fixed.
 */
#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/approval/date_change.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/handler_picker.h"
#include "posting/documents/remark_presets.h"
#include "posting/print/print_template_choice.h"

#include "qt_print.h"
#include "stock/kcdb_doc.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own account
// set and prompt. Expected staff lists and numbers count on the rows SetUp adds; another staff
// member here changes the handler lists expected below.
class DocumentDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loginAs("100001", "admin", "100001");
        // Staff: one per flag, one disabled, one bound to the second warehouse.
        db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号仓','100002,')");
        // The four numbers are the u_cg, u_xs, u_kc and u_jy flags in that order. The member with
        // u_jy 1 also has the other three set, so a list that ignored u_jy would show that name
        // and fail the comparison.
        addStaff("100002", "采购员", 1, 0, 0, 0, "-1");
        addStaff("100003", "销售员", 0, 1, 0, 0, "-1");
        addStaff("100004", "停用者", 1, 1, 1, 1, "-1");
        addStaff("100005", "二仓员", 1, 1, 1, 0, "100002");
    }
    void loginAs(const char* aSn, const char* aName, const char* rSn)
    {
        s().login.a_sn = QLatin1String(aSn);
        s().login.a_name = QLatin1String(aName);
        s().login.r_sn = QLatin1String(rSn);
    }
    // The values are bound by position and must stay in the order of the column list. Names go
    // through fromUtf8 because they hold Chinese text, which QLatin1String would garble.
    void addStaff(const char* sn, const char* name, int cg, int xs, int kc, int jy, const char* ck)
    {
        db().exec("insert into qmv_user (u_sn,u_name,u_cg,u_xs,u_kc,u_jy,ck_sn) values (?,?,?,?,?,?,?)",
            { QLatin1String(sn), QString::fromUtf8(name), cg, xs, kc, jy, QLatin1String(ck) });
    }
    // Changes the setting in the running session and writes nothing to the database. A later call
    // for the same column has to replace the earlier value, as the short stock test relies on.
    void setting(const char* column, const QString& value) { s().settings.values.insert(QLatin1String(column), value); }
    // Joins the names in row order, so a comparison with the result checks the sorting of the
    // query as well as its content.
    QString names(const kav::SqlQuery& q)
    {
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, QStringLiteral("u_name"));
        return out.join(QLatin1Char(','));
    }
    kav::Rows rowsOf(const kav::SqlQuery& q) { return db().rows(q.sql, q.params); }
    static QString texts(const kav::ComboList& items)
    {
        QStringList out;
        for (const auto& i : items)
            out << i.text;
        return out.join(QLatin1Char(','));
    }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
};

// With cs_shtc at 1 the list depends on who is logged in. The administrator still sees everyone;
// the clerk 100009 loses the member bound to warehouse 100002 until that warehouse's ck_asn names
// the clerk. Staff whose ck_sn is -1 stay visible throughout.
TEST_F(DocumentDialogsTest, HandlerListIsScopedToTheOperatorsWarehouses)
{
    kav::HandlerPicker picker(s());
    EXPECT_EQ(names(picker.staffQuery()), QStringLiteral("默认员工,采购员,销售员,二仓员"));
    setting("cs_shtc", QStringLiteral("1"));
    EXPECT_EQ(names(picker.staffQuery()), QStringLiteral("默认员工,采购员,销售员,二仓员")); // administrator
    db().exec("insert into qmv_admin (a_sn,a_name,r_sn) values ('100009','clerk','100002')");
    loginAs("100009", "clerk", "100002");
    EXPECT_EQ(names(picker.staffQuery()), QStringLiteral("默认员工,采购员,销售员"));
    // ck_asn is a list of operator numbers, each closed by a comma, so the trailing comma belongs
    // to the value. Until here it held '100002,', which does not match the clerk 100009.
    db().exec("update qmv_ckxx set ck_asn='100009,' where ck_sn='100002'");
    EXPECT_EQ(names(picker.staffQuery()), QStringLiteral("默认员工,采购员,销售员,二仓员"));
}

// The caller code decides which staff flag filters the refilled list: jh and cgd use u_cg, xsth
// and spdd use u_xs, kcdb and kcpd use u_kc, while bmly takes all staff who are not disabled. The
// chosen name is selected if it is in that list.
TEST_F(DocumentDialogsTest, ChoosingAHandlerRefillsTheOpenersListOfItsKind)
{
    kav::HandlerPicker picker(s());
    struct Case {
        const char* caller;
        const char* name;
        bool applies;
        const char* items;
        // An empty text means that nothing is to be selected, although the list itself is still
        // refilled.
        const char* select;
    };
    const Case cases[] = {
        { "jh", "采购员", true, "默认员工,采购员,二仓员", "采购员" },
        // Not a purchaser: the list is refilled, nothing is selected.
        { "jh", "销售员", true, "默认员工,采购员,二仓员", "" },
        { "cgd", "采购员", true, "默认员工,采购员,二仓员", "采购员" },
        { "xsth", "销售员", true, "默认员工,销售员,二仓员", "销售员" },
        { "kcdb", "二仓员", true, "默认员工,二仓员", "二仓员" },
        { "bmly", "销售员", true, "默认员工,采购员,销售员,二仓员", "销售员" },
        { "spdd", "销售员", true, "默认员工,销售员,二仓员", "销售员" },
        { "kcpd", "二仓员", true, "默认员工,二仓员", "二仓员" },
        { "kcpd", "销售员", true, "默认员工,二仓员", "" },
    };
    for (const Case& c : cases) {
        const auto r = picker.choose(QLatin1String(c.caller), QString::fromUtf8(c.name));
        EXPECT_EQ(r.applies, c.applies) << c.caller;
        EXPECT_EQ(texts(r.items), QString::fromUtf8(c.items)) << c.caller;
        EXPECT_EQ(r.select, QString::fromUtf8(c.select)) << c.caller;
    }
    // Salesmen bound to customers: the customer's own first, nothing selected.
    setting("cs_xsyh", QStringLiteral("1"));
    // 100003 is the salesman added in SetUp, again with a closing comma. Customer 100001 is passed
    // as the third argument below, which moves this salesman from second place to the front
    // without listing the name twice.
    db().exec("update qmv_khxx set kh_usn='100003,' where kh_sn='100001'");
    const auto r = picker.choose(QStringLiteral("xs"), QStringLiteral("销售员"), QStringLiteral("100001"));
    EXPECT_TRUE(r.applies);
    EXPECT_EQ(texts(r.items), QStringLiteral("销售员,默认员工,二仓员"));
    EXPECT_TRUE(r.select.isEmpty());
}

// The stored number is printed with two decimals and a percent sign, without multiplying by 100. A
// null rate gives an empty text, which keeps "no rate" apart from a real zero, shown as 0.00%.
TEST(HandlerPickerRate, CommissionRateIsShownAsStoredPercent)
{
    // u_tc holds percent: 5 is 5 %, not 0.05 %.
    const struct {
        QVariant rate;
        const char* shown;
    } cases[] = {
        { 5.0, "5.00%" },
        { 12.345, "12.35%" },
        { -2.5, "-2.50%" },
        { 0.0, "0.00%" },
        { QVariant(), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kav::HandlerPicker::rateText(c.rate), QString::fromUtf8(c.shown)) << c.shown;
}

// The second argument of save is the row id: 0 adds a preset, any other id used here rewrites that
// row. Texts are trimmed and ASCII parentheses become full-width ones before storing, so 月结(30天)
// is stored as 月结（30天）.
TEST_F(DocumentDialogsTest, RemarkPresetsRefuseEmptyAndRepeatedTexts)
{
    kav::RemarkPresets presets(s(), prompt);
    // Three blanks count as an empty text, because the check looks at the trimmed value.
    EXPECT_FALSE(presets.save(QStringLiteral("   "), 0));
    EXPECT_EQ(prompt.last(), QStringLiteral("备注信息必须填写！"));
    ASSERT_TRUE(presets.save(QStringLiteral(" 送货上门 "), 0));
    ASSERT_TRUE(presets.save(QStringLiteral("月结(30天)"), 0));
    EXPECT_FALSE(presets.save(QStringLiteral("送货上门"), 0));
    EXPECT_EQ(prompt.last(), QStringLiteral("备注信息不能重复！"));
    // The typed text is compared with the stored, cleaned ones: the stored
    // text is refused, a text that only cleans to it is not.
    EXPECT_FALSE(presets.save(QStringLiteral("月结（30天）"), 0));
    EXPECT_EQ(prompt.last(), QStringLiteral("备注信息不能重复！"));

    const kav::Rows rows = rowsOf(kav::RemarkPresets::presetsQuery());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.text(0, "dj_sn") + "/" + rows.text(0, "dj_name"), QStringLiteral("100001/送货上门"));
    EXPECT_EQ(rows.text(1, "dj_name"), QStringLiteral("月结（30天）"));
    // The id is kept because the saves below must address this row. When a preset is rewritten its
    // own row is left out of the duplicate check, otherwise saving it unchanged would be refused.
    const qint64 first = rows.integer(0, "id");
    // Saving a preset unchanged passes; taking the other's text does not.
    EXPECT_TRUE(presets.save(QStringLiteral("送货上门"), first));
    EXPECT_FALSE(presets.save(QStringLiteral("月结（30天）"), first));
    EXPECT_TRUE(presets.save(QStringLiteral("月结(30天)"), first));
    EXPECT_EQ(db().value("select dj_name from qmv_djbz where id=?", { first }), QStringLiteral("月结（30天）"));
    EXPECT_TRUE(presets.save(QStringLiteral("自提"), first));
    EXPECT_EQ(db().value("select dj_name from qmv_djbz where id=?", { first }), QStringLiteral("自提"));

    // The answers are used up in order: the first remove gets No and leaves the row, the second
    // gets Yes and deletes it. One of the two presets remains.
    prompt.answers = { kav::Prompt::Answer::No, kav::Prompt::Answer::Yes };
    EXPECT_FALSE(presets.remove(first));
    EXPECT_TRUE(presets.remove(first));
    EXPECT_EQ(prompt.last(), QStringLiteral("您确定要删除当前备注信息吗！"));
    EXPECT_EQ(rowsOf(kav::RemarkPresets::presetsQuery()).size(), 1);
}

// Twelve purchase documents are inserted and the query returns the notes of the first ten in
// insertion order, so the history starts with the oldest notes and not the latest.
TEST_F(DocumentDialogsTest, RemarkHistoryShowsTheFirstTenByRow)
{
    for (int i = 1; i <= 12; ++i)
        db().exec("insert into qmv_jhd (gl_djh,j_note) values (?,?)",
            { QStringLiteral("CJ%1").arg(i), i == 11 ? QString() : QStringLiteral("备注%1").arg(i) });
    const kav::Rows r = rowsOf(kav::RemarkPresets::historyQuery());
    QStringList notes;
    for (int i = 0; i < r.size(); ++i)
        notes << r.text(i, 0);
    EXPECT_EQ(
        notes.join(QLatin1Char(',')), QStringLiteral("备注1,备注2,备注3,备注4,备注5,备注6,备注7,备注8,备注9,备注10"));
}

TEST_F(DocumentDialogsTest, TemplateChoiceHoldsUntilTheSettingsReload)
{
    kav::PrintTemplateChoice sales(s(), QStringLiteral("spxs"));
    EXPECT_EQ(sales.captions().size(), 3);
    EXPECT_EQ(sales.current(), 0);
    EXPECT_EQ(s().settings.reportFiles.spxs, QStringLiteral("spxs.fr3"));
    sales.choose(1);
    EXPECT_EQ(s().settings.reportFiles.spxs, QStringLiteral("spxs4.fr3"));
    // A second object on the same session reports the position chosen through the first, since
    // both read the same setting.
    EXPECT_EQ(kav::PrintTemplateChoice(s(), QStringLiteral("spxs")).current(), 1);
    sales.choose(2);
    EXPECT_EQ(s().settings.reportFiles.spxs, QStringLiteral("spxs2.fr3"));

    kav::PrintTemplateChoice purchase(s(), QStringLiteral("cgjh"));
    EXPECT_EQ(purchase.captions(), QStringList({ QStringLiteral("采购进货单"), QStringLiteral("采购进货单(无进价)") }));
    // The file name is changed behind the object's back; current() must work out the position from
    // the setting at each call, not remember it from construction.
    s().settings.reportFiles.cgjh = QStringLiteral("cgjh2.fr3");
    EXPECT_EQ(purchase.current(), 1);
    purchase.choose(0);
    EXPECT_EQ(purchase.file(), QStringLiteral("cgjh.fr3"));
}

// A number is the prefix, the day as yyMMdd and a five-digit counter that starts at 10001. With
// 10001 and 10002 taken in the line table on 2023-02-10, the step proposes PD23021010003.
TEST_F(DocumentDialogsTest, DateStepProposesTheNextNumberOfTheDay)
{
    db().exec("insert into qmv_kcpdsp (gl_djh,g_sn) values ('PD23021010001','G'),('PD23021010002','G')");
    kav::DocumentDateStep step(s(), prompt, QStringLiteral("PD23010510001"), QStringLiteral("2023-01-05"),
        kav::dateChangeLineTable(QStringLiteral("PD")));
    EXPECT_TRUE(step.dateChanged(QStringLiteral("2023-02-10"), QStringLiteral("2023-03-01")));
    EXPECT_EQ(step.number(), QStringLiteral("PD23021010003"));
    EXPECT_TRUE(prompt.log.empty());
    // Going back to the document's own day restores its own number; it does not draw the next one
    // of that day.
    EXPECT_TRUE(step.dateChanged(QStringLiteral("2023-01-05"), QStringLiteral("2023-03-01")));
    EXPECT_EQ(step.number(), QStringLiteral("PD23010510001"));

    // A day after today needs a yes; no takes day and number back to the document's own.
    step.dateChanged(QStringLiteral("2023-02-10"), QStringLiteral("2023-03-01"));
    // The step stands on 2023-02-10 at this point, so the checks below show that No returns to the
    // document's original day and not to the day picked before the question.
    prompt.no();
    EXPECT_FALSE(step.dateChanged(QStringLiteral("2023-03-02"), QStringLiteral("2023-03-01")));
    EXPECT_EQ(prompt.last(),
        QStringLiteral("您选择的日期：2023-03-02，\r\n\r\n大于计算机的当前日期：2023-03-01，\r\n\r\n确认继续吗？"));
    EXPECT_EQ(step.day(), QStringLiteral("2023-01-05"));
    EXPECT_EQ(step.number(), QStringLiteral("PD23010510001"));
    EXPECT_FALSE(step.dayChanged());
    prompt.yes();
    EXPECT_TRUE(step.dateChanged(QStringLiteral("2023-03-02"), QStringLiteral("2023-03-01")));
    // No line carries a number of 2023-03-02 yet, so the counter begins at 10001.
    EXPECT_EQ(step.number(), QStringLiteral("PD23030210001"));

    kav::DocumentDateStep unknown(s(), prompt, QStringLiteral("ZZ1"), QStringLiteral("2023-01-05"),
        kav::dateChangeLineTable(QStringLiteral("ZZ")));
    // For the prefix ZZ no new number is formed, and the document keeps its own when the day
    // changes.
    unknown.dateChanged(QStringLiteral("2023-01-06"), QStringLiteral("2023-03-01"));
    EXPECT_EQ(unknown.number(), QStringLiteral("ZZ1"));
}

// The move takes the proposed number as a wish and returns the number really used, so callers must
// go on with the returned one. Here 10001 is held by a draft line and the document lands on 10002,
// with both of its lines.
TEST_F(DocumentDialogsTest, MovingATransferRenamesHeaderAndLinesTogether)
{
    db().exec("insert into qmv_kcdbd (gl_djh,db_dbrq,db_note) values ('DB23010510001','2023-01-05 08:00','旧')");
    db().exec("insert into qmv_dbsp (gl_djh,g_sn,a_name) values ('DB23010510001','G1','admin'),"
              "('DB23010510001','G2','admin')");
    // Another operator's draft holds the proposed number: a newer one is taken.
    db().exec("insert into qmv_dbsp (gl_djh,g_sn,a_name) values ('DB23021010001','G9','other')");
    const QString moved = kav::moveStockDocument(s(), QStringLiteral("DB23010510001"), QStringLiteral("DB23021010001"),
        QStringLiteral("2023-02-10"), QStringLiteral(" 改'期 "));
    EXPECT_EQ(moved, QStringLiteral("DB23021010002"));
    const kav::Rows h = db().rows("select gl_djh,db_dbrq,db_note from qmv_kcdbd");
    EXPECT_EQ(h.text(0, 0), moved);
    EXPECT_TRUE(h.text(0, 1).startsWith(QLatin1String("2023-02-10 ")));
    // The time of day is not fixed by the test; the length is: ten characters for the date, one
    // blank and five for HH:mm make 16.
    EXPECT_EQ(h.text(0, 1).size(), 16);
    // The note is trimmed and its ASCII apostrophe is stored as the curly quote U+2018.
    EXPECT_EQ(h.text(0, 2), QStringLiteral("改\u2018期"));
    EXPECT_EQ(db().value("select count(*) from qmv_dbsp where gl_djh=?", { moved }), QStringLiteral("2"));
    EXPECT_EQ(db().value("select count(*) from qmv_dbsp where gl_djh='DB23010510001'"), QStringLiteral("0"));
    // A sales number is not a stock document this function can move, and it throws instead of
    // returning an empty number.
    EXPECT_THROW(kav::moveStockDocument(
                     s(), QStringLiteral("XS1"), QStringLiteral("XS2"), QStringLiteral("2023-01-01"), QString()),
        std::invalid_argument);
}

// A number another operator's saved transfer holds: the operator's earlier
// draft lines go with the new number, beside what is added under it; left
// under the old number they would be listed, approved and posted as lines of
// the other operator's transfer.
TEST_F(DocumentDialogsTest, ATakenNumberTakesTheOperatorsEarlierDraftLinesAlong)
{
    const QString taken = QStringLiteral("DB25031010001");
    db().exec("insert into qmv_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,u_sn,a_name) values "
              "(?,'100001','100002','2025-03-10 08:00',0,'100001','other')",
        { taken });
    // Both operators have a line under the same number. Only the one of admin, who is logged in,
    // may move, so a_name has to be part of the condition.
    db().exec("insert into qmv_dbsp (gl_djh,g_sn,a_name) values (?,'G9','other'),(?,'G1','admin')", { taken, taken });
    kav::DocumentService svc(s(), kav::stockTransferKind());
    const QString n = svc.takeOwnNumber(taken, QStringLiteral("2025-03-10"));
    EXPECT_NE(n, taken);
    // Each number must end with exactly one line, G9 under the old and G1 under the new; the count
    // catches a line copied instead of moved.
    for (const auto& [number, goods] :
        { std::pair { taken, QStringLiteral("G9") }, std::pair { n, QStringLiteral("G1") } }) {
        EXPECT_EQ(db().value("select count(*) from qmv_dbsp where gl_djh=?", { number }), QStringLiteral("1"));
        EXPECT_EQ(db().value("select g_sn from qmv_dbsp where gl_djh=?", { number }), goods);
    }
}

// Adds a requisition with two lines and stock in two warehouses. It needs 2 of G1 and 1 of G2:
// warehouse 100001 holds 5 of each, but 100002 has a single G1, so moving the document there is
// short by one.
class ModiDateLyTest : public DocumentDialogsTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it logs the operator in and adds salesman 100003, whom
        // the requisition names as its handler.
        DocumentDialogsTest::SetUp();
        db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,ly_rq,ly_note) values "
                  "('LY23010510001','100001','100001','100003','2023-01-05 09:15','领料')");
        db().exec(
            "insert into qmv_bmlysp (gl_djh,g_sn,ly_zsl) values ('LY23010510001','G1',2),('LY23010510001','G2',1)");
        db().exec("insert into qmv_kcsp (ck_sn,g_sn,kc_sl) values ('100001','G1',5),('100001','G2',5),"
                  "('100002','G1',1),('100002','G2',5)");
    }
};

// Here the handler goes from 100003 to 100002 and the note changes, while warehouse and day stay
// as they are. With the day untouched the save must keep the number and also the stored time
// 09:15.
TEST_F(ModiDateLyTest, ChangingOnlyTheWarehouseKeepsNumberAndTime)
{
    kav::ModiDateLy dlg(s(), prompt, QStringLiteral("LY23010510001"));
    ASSERT_TRUE(dlg.found());
    EXPECT_EQ(dlg.header().day, QStringLiteral("2023-01-05"));
    EXPECT_EQ(dlg.header().uName, QStringLiteral("销售员"));
    const auto r = dlg.save(
        QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("换人"));
    EXPECT_TRUE(r.close);
    EXPECT_EQ(r.number, QStringLiteral("LY23010510001"));
    EXPECT_EQ(db().value("select ly_rq||'/'||u_sn||'/'||ly_note from qmv_bmlyd"),
        QStringLiteral("2023-01-05 09:15/100002/换人"));
}

// The setting cs_kc decides between a refusal and a question when stock is short. The same dialog
// object is used after the setting changes, so it has to be read at each save. Until Yes is
// answered the header keeps warehouse 100001.
TEST_F(ModiDateLyTest, ShortStockInTheNewWarehouseStopsTheSave)
{
    setting("cs_kc", QStringLiteral("0"));
    kav::ModiDateLy dlg(s(), prompt, QStringLiteral("LY23010510001"));
    const auto r = dlg.save(QStringLiteral("100002"), QStringLiteral("100001"), QStringLiteral("100003"), QString());
    EXPECT_FALSE(r.close);
    EXPECT_TRUE(prompt.last().startsWith(QStringLiteral("该单据中至少一种商品库存不足，")));
    EXPECT_EQ(db().value("select ck_sn from qmv_bmlyd"), QStringLiteral("100001"));
    // With negative stock allowed it is a question.
    setting("cs_kc", QStringLiteral("1"));
    prompt.no();
    EXPECT_FALSE(
        dlg.save(QStringLiteral("100002"), QStringLiteral("100001"), QStringLiteral("100003"), QString()).close);
    prompt.yes();
    EXPECT_TRUE(
        dlg.save(QStringLiteral("100002"), QStringLiteral("100001"), QStringLiteral("100003"), QString()).close);
    EXPECT_EQ(db().value("select ck_sn from qmv_bmlyd"), QStringLiteral("100002"));
}

// The date step belongs to the dialog, and save takes the new day and number from it. The draft
// line inserted first occupies 10001, which makes the requisition LY23020110002.
TEST_F(ModiDateLyTest, MovingToAnotherDayRenamesHeaderAndLines)
{
    db().exec("insert into qmv_bmlysp (gl_djh,g_sn,a_name) values ('LY23020110001','G1','admin')");
    kav::ModiDateLy dlg(s(), prompt, QStringLiteral("LY23010510001"));
    ASSERT_TRUE(dlg.dateStep().dateChanged(QStringLiteral("2023-02-01"), QStringLiteral("2023-03-01")));
    EXPECT_EQ(dlg.dateStep().number(), QStringLiteral("LY23020110002"));
    const auto r = dlg.save(QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("100003"), QString());
    EXPECT_EQ(r.number, QStringLiteral("LY23020110002"));
    const QString rq = db().value("select ly_rq from qmv_bmlyd where gl_djh=?", { r.number });
    EXPECT_TRUE(rq.startsWith(QLatin1String("2023-02-01 "))) << rq.toStdString();
    EXPECT_EQ(db().value("select count(*) from qmv_bmlysp where gl_djh=?", { r.number }), QStringLiteral("2"));
}

// A document approved by another copy while its date dialog was open keeps
// its number and date: renamed, its header would part from its ledger rows.
TEST_F(ModiDateLyTest, ADocumentApprovedMeanwhileIsNotMoved)
{
    kav::ModiDateLy dlg(s(), prompt, QStringLiteral("LY23010510001"));
    ASSERT_TRUE(dlg.dateStep().dateChanged(QStringLiteral("2023-02-01"), QStringLiteral("2023-03-01")));
    // The approval is written straight to the table after the dialog has read the document, so
    // save can notice it only by looking at the status again.
    db().exec("update qmv_bmlyd set ly_status=1");
    const auto r = dlg.save(QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("100002"), QString());
    // The dialog closes but returns an empty number, which is how a caller tells this outcome from
    // a completed save.
    EXPECT_TRUE(r.close);
    EXPECT_TRUE(r.number.isEmpty());
    EXPECT_EQ(prompt.last(), kav::kApprovedMeanwhile);
    EXPECT_EQ(db().value("select gl_djh||'/'||ck_sn||'/'||ly_rq from qmv_bmlyd"),
        QStringLiteral("LY23010510001/100001/2023-01-05 09:15"));
    EXPECT_EQ(db().value("select u_sn from qmv_bmlyd"), QStringLiteral("100003"));
    EXPECT_EQ(db().value("select count(*) from qmv_bmlysp where gl_djh='LY23010510001'"), QStringLiteral("2"));

    // The same rule holds for moveStockDocument: for an approved transfer it returns an empty
    // number and leaves the header as it was.
    db().exec("insert into qmv_kcdbd (gl_djh,db_dbrq,db_status) values ('DB23010510001','2023-01-05 08:00',1)");
    EXPECT_TRUE(kav::moveStockDocument(
        s(), QStringLiteral("DB23010510001"), QStringLiteral("DB23021010001"), QStringLiteral("2023-02-10"), QString())
                    .isEmpty());
    EXPECT_EQ(db().value("select gl_djh from qmv_kcdbd"), QStringLiteral("DB23010510001"));
}

// The dialog also serves production returns, whose header and lines live in other tables.
// Warehouse 100002 has a stock row for G1 but none for G3, so the change is refused with the
// missing goods named, and the header stays in 100001.
TEST_F(ModiDateLyTest, ProductionReturnNeedsItsGoodsInTheNewWarehouse)
{
    db().exec(
        "insert into qmv_scrkd (gl_djh,ck_sn,de_sn,u_sn,sc_rq) values ('ST23010510001','100001','100001','100001',"
        "'2023-01-05 10:00')");
    db().exec("insert into qmv_scrksp (gl_djh,g_sn,sc_sl) values ('ST23010510001','G1',1),('ST23010510001','G3',1)");
    kav::ModiDateLy dlg(s(), prompt, QStringLiteral("ST23010510001"));
    EXPECT_FALSE(
        dlg.save(QStringLiteral("100002"), QStringLiteral("100001"), QStringLiteral("100001"), QString()).close);
    EXPECT_EQ(prompt.last(), QStringLiteral("当前仓库中不存在商品：“G3”，不能更换仓库！"));
    EXPECT_EQ(db().value("select ck_sn from qmv_scrkd"), QStringLiteral("100001"));
}

} // namespace
