/*
 * Drives PartnerEditor and the free functions for opening amounts and new codes against the
 * fixture's account set, then reads the tables back with SQL. Adding a party with an opening
 * amount writes the party row, the register qmv_ysyfk_dj and the ledger qmv_ysyfk, so the tests
 * compare these places with each other. Answers to questions have to be put into the shared prompt
 * before the call, and the texts shown are read from it afterwards. The fixture sets the editor's
 * day to 2026-03-05, and the expected document numbers and dates depend on it.
 */
#include "masterdata/partners/partner_ledger.h"
#include "partner_fixture.h"
#include "posting/ledger/running_balances.h"

using kavtest::PartnerTest;

namespace {

// Gives these tests a suite name of their own; setup and helpers come from PartnerTest.
class PartnerEditorTest : public PartnerTest { };

TEST_F(PartnerEditorTest, OpeningReceivableIsBookedChangedAndFrozenByTheFirstSale)
{
    // The built-in customer holds 100001, so the first one added gets 100002.
    const QString code = addCustomer(QStringLiteral("张三"), 1500);
    EXPECT_EQ(code, "100002");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn=?", { code }), "1500");
    EXPECT_EQ(value("select kh_jm from qmv_khxx where kh_sn=?", { code }), "ZS");
    // %1 takes the table name, so the same columns are read from the register and from the ledger
    // and both can be held to identical text.
    const QString ledger = "select gl_djh,k_yfje,k_ljje,k_qcje,k_djlx,k_djtxt,k_type from %1 where k_ghskh=?";
    // rowsText puts slashes between columns and commas between rows. The number is YS, then 260305
    // for the editor's day, then 10001.
    EXPECT_EQ(rowsText(ledger.arg("qmv_ysyfk_dj"), { code }), "YS26030510001/1500/1500/0/YS/期初应收款/kh");
    EXPECT_EQ(rowsText(ledger.arg("qmv_ysyfk"), { code }), "YS26030510001/1500/1500/0/YS/期初应收款/kh");
    EXPECT_EQ(rowsText("select k_check,k_checker,k_chkrq,k_rq,k_note from qmv_ysyfk_dj where k_ghskh=?", { code }),
        "True/admin/2026-03-05/2026-03-05/客户的期初应收款");

    kav::PartnerEditor e = editor(kav::customerKind());
    kav::PartnerRecord rec = e.load(code);
    ASSERT_TRUE(e.amountEditable(code));
    kav::PartnerInput in;
    in.name = rec.name;
    in.typeCode = rec.typeCode;
    in.amount = 1200;
    // The third argument decides whether the amount in the input is applied. Here 1500 becomes
    // 1200 in the party row, the register and the ledger, while the document number stays.
    ASSERT_TRUE(e.modify(rec, in, true));
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn=?", { code }), "1200");
    EXPECT_EQ(rowsText(ledger.arg("qmv_ysyfk_dj"), { code }), "YS26030510001/1200/1200/0/YS/期初应收款/kh");
    EXPECT_EQ(rowsText(ledger.arg("qmv_ysyfk"), { code }), "YS26030510001/1200/1200/0/YS/期初应收款/kh");

    // An approved sale on account: the opening amount is frozen from then on.
    db().exec("insert into qmv_ysyfk (k_ghskh,k_type,k_djlx,k_djtxt,k_rq,gl_djh,k_qcje,k_yfje,k_sfje,k_ljje) "
              "values (?,'kh','XS','销售单','2026-03-06','XS26030610001',0,300,0,0)",
        { code });
    // The sale was planted with k_ljje 0. Replaying from its date carries the earlier 1200
    // forward, so the sale row and kh_lwje both end at 1200 + 300 = 1500.
    kav::recalcYsyfkLjje(s(), code, "kh", "2026-03-06");
    EXPECT_FALSE(e.amountEditable(code));
    // rec still describes the customer as first added, so it is loaded again to serve as the base
    // of the next modify.
    rec = e.load(code);
    in.amount = 5;
    // With false the save succeeds but the 5 is ignored: the balance stays 1500 and the opening
    // row keeps its 1200.
    ASSERT_TRUE(e.modify(rec, in, false));
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn=?", { code }), "1500");
    EXPECT_EQ(
        rowsText("select k_yfje,k_ljje from qmv_ysyfk where k_ghskh=? order by id", { code }), "1200/1200,300/1500");
}

TEST_F(PartnerEditorTest, ChangingTheOpeningAmountKeepsTheOtherRowsAndReplays)
{
    // A customer whose account already held an older row when the opening
    // amount was booked: the opening row is still the newest.
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kt_sn,kh_lwje) values ('100002','李四','1000',100)");
    // Inserted before the opening row, so it has the lower id and comes first in the result below.
    db().exec("insert into qmv_ysyfk (k_ghskh,k_type,k_djtxt,k_rq,gl_djh,k_qcje,k_yfje,k_sfje,k_ljje) "
              "values ('100002','kh','应收款','2026-01-01','YS26010110001',0,100,0,100)");
    kav::bookOpeningAmount(s(), kav::customerKind(), "100002", 1500, "2026-03-05");
    // Replays from the date of the older row, which makes the balances 100 and then 100 + 1500 =
    // 1600 before the change.
    kav::recalcYsyfkLjje(s(), "100002", "kh", "2026-01-01");
    ASSERT_TRUE(kav::isOpeningAmountEditable(s(), kav::customerKind(), "100002"));

    // The opening row goes from 1500 to 1200 and its running balance from 1600 to 100 + 1200 =
    // 1300; the older row must keep both its values.
    kav::changeOpeningAmount(s(), kav::customerKind(), "100002", 1200);
    EXPECT_EQ(rowsText("select k_djtxt,k_yfje,k_ljje from qmv_ysyfk where k_ghskh='100002' order by id"),
        "应收款/100/100,期初应收款/1200/1300");
    // The party row has to agree with the running balance of the last ledger row, not with the
    // opening amount alone.
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100002'"), "1300");
}

TEST_F(PartnerEditorTest, AZeroOpeningAmountBooksNothingAndCannotBeChanged)
{
    // Relies on the default amount of 0 in addCustomer. The code is still given and the party
    // saved; just the two ledger tables stay without a row, and the amount then counts as not
    // editable.
    const QString code = addCustomer(QStringLiteral("王五"));
    EXPECT_EQ(value("select count(*) from qmv_ysyfk where k_ghskh=?", { code }), "0");
    EXPECT_EQ(value("select count(*) from qmv_ysyfk_dj where k_ghskh=?", { code }), "0");
    EXPECT_FALSE(editor(kav::customerKind()).amountEditable(code));
}

TEST_F(PartnerEditorTest, SupplierOpeningPayableTypeAndRemark)
{
    kav::PartnerInput in;
    in.name = QStringLiteral(" 华联 ");
    in.amount = 800;
    // Longer than what is kept: of these 80 characters 64 are stored, and the save is not refused
    // for it.
    in.note = QString(80, QChar(u'备'));
    const QString code = editor(kav::supplierKind()).add(in);
    ASSERT_EQ(code, "100002");
    // The name loses its outer spaces. No type was chosen, so nothing stands between the two
    // slashes after 800, and no warehouse was chosen, so the row gets -1 with 所有仓库.
    EXPECT_EQ(rowsText("select ghs_name,ghs_lwje,gt_name,length(ghs_note),ck_sn,ck_name,ghs_pl from qmv_ghsxx "
                       "where ghs_sn=?",
                  { code }),
        "华联/800/"
        "/64/-1/所有仓库/0");
    // Same booking as for a customer, but numbered with YF and kept apart by k_type ghs, since a
    // customer may carry the same code 100002.
    EXPECT_EQ(rowsText("select gl_djh,k_yfje,k_ljje,k_type,k_djtxt,k_note from qmv_ysyfk where k_ghskh=?", { code }),
        "YF26030510001/800/800/ghs/期初应付款/供货商的期初应付款");
}

TEST_F(PartnerEditorTest, RefusalsAndDuplicateQuestions)
{
    // The blank name is refused outright, so its Yes has no effect. 普通客户 is the built-in customer,
    // which makes the other two cases duplicates from the start.
    struct Case {
        const char* name;
        kav::ScriptedPrompt::Answer answer;
        const char* message;
        bool saved;
    } cases[] = {
        { "  ", kav::ScriptedPrompt::Answer::Yes, "客户名称必须填写！", false },
        { "普通客户", kav::ScriptedPrompt::Answer::No, "客户已经存在，确认重复添加吗？", false },
        { "普通客户", kav::ScriptedPrompt::Answer::Yes, "客户已经存在，确认重复添加吗？", true },
    };
    for (const Case& c : cases) {
        prompt.clear();
        prompt.answers = { c.answer };
        // Counted anew for each case, so a case is judged by its own change of 0 or 1 rows.
        const QString before = value("select count(*) from qmv_khxx");
        const QString code = addCustomer(QString::fromUtf8(c.name));
        EXPECT_EQ(prompt.last(), QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(!code.isEmpty(), c.saved) << c.name;
        EXPECT_EQ(value("select count(*) from qmv_khxx").toInt(), before.toInt() + (c.saved ? 1 : 0));
    }
    // Renaming to another customer's name asks its own question.
    kav::PartnerEditor e = editor(kav::customerKind());
    const QString code = addCustomer(QStringLiteral("赵六"));
    kav::PartnerRecord rec = e.load(code);
    kav::PartnerInput in;
    in.name = QStringLiteral("普通客户");
    prompt.clear();
    // No leaves the stored name as it was, although modify already had the complete new input.
    prompt.answers = { kav::ScriptedPrompt::Answer::No };
    EXPECT_FALSE(e.modify(rec, in, false));
    EXPECT_EQ(prompt.last(), "客户已经存在，确认可以重复吗？");
    EXPECT_EQ(value("select kh_name from qmv_khxx where kh_sn=?", { code }), "赵六");
}

// The duplicate question is asked for the very name only, letter case
// included, on either engine: a name differing in case alone is saved without
// it, on add and on rename alike.
TEST_F(PartnerEditorTest, ANameDifferingOnlyInLetterCaseAsksNoDuplicateQuestion)
{
    struct Case {
        const kav::PartnerKind& kind;
        const char* table;
        const char* column;
        const char* name;
        // True adds 赵六 first and renames it through modify; false gives the name straight to add.
        bool rename;
        const char* question; // "" when none is asked
    } cases[] = {
        { kav::customerKind(), "qmv_khxx", "kh_name", "abc trading", false, "" },
        { kav::customerKind(), "qmv_khxx", "kh_name", "ABC Trading", false, "客户已经存在，确认重复添加吗？" },
        { kav::customerKind(), "qmv_khxx", "kh_name", "Abc Trading", true, "" },
        { kav::customerKind(), "qmv_khxx", "kh_name", "ABC Trading", true, "客户已经存在，确认可以重复吗？" },
        { kav::supplierKind(), "qmv_ghsxx", "ghs_name", "abc trading", false, "" },
        { kav::supplierKind(), "qmv_ghsxx", "ghs_name", "ABC Trading", false, "供货商名称已经存在，确认重复添加吗？" },
        { kav::supplierKind(), "qmv_ghsxx", "ghs_name", "Abc Trading", true, "" },
        { kav::supplierKind(), "qmv_ghsxx", "ghs_name", "ABC Trading", true, "供货商名称已经存在，确认可以重复吗？" },
    };
    for (const Case& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        const QString column = QString::fromUtf8(c.column);
        // Clears what an earlier case left in the same table. lower() makes the match independent
        // of how the engine's like treats case, and arg() leaves the % after abc alone because no
        // digit follows it.
        db().exec(QString("delete from %1 where lower(%2) like 'abc%' or %2='赵六'").arg(table, column));
        db().exec(QString("insert into %1 (%2) values ('ABC Trading')").arg(table, column));
        kav::PartnerEditor e = editor(c.kind);
        kav::PartnerInput in;
        in.name = QString::fromUtf8(c.name);
        in.typeCode = "1000";
        // No to any question: a save shows that none was asked.
        prompt.clear();
        prompt.answers = { kav::ScriptedPrompt::Answer::No };
        bool saved = false;
        if (c.rename) {
            kav::PartnerInput first;
            first.name = QStringLiteral("赵六");
            first.typeCode = "1000";
            const QString code = e.add(first);
            ASSERT_FALSE(code.isEmpty()) << c.table;
            // Drops whatever adding 赵六 put into the prompt, so that texts() holds the questions of
            // the rename alone.
            prompt.clear();
            prompt.answers = { kav::ScriptedPrompt::Answer::No };
            saved = e.modify(e.load(code), in, false);
        } else {
            saved = !e.add(in).isEmpty();
        }
        const bool asked = *c.question != 0;
        EXPECT_EQ(prompt.texts(), asked ? QStringList { QString::fromUtf8(c.question) } : QStringList())
            << c.table << " " << c.name;
        // Since the answer is No, a question and a save exclude each other.
        EXPECT_EQ(saved, !asked) << c.table << " " << c.name;
        // The planted row has the lower id and comes first. After a refused rename the second
        // party is still 赵六, which the pattern does not match.
        EXPECT_EQ(rowsText(QString("select %2 from %1 where %2 like 'abc%' order by id").arg(table, column)),
            asked ? QString("ABC Trading") : QString("ABC Trading,") + c.name)
            << c.table << " " << c.name;
    }
}

TEST_F(PartnerEditorTest, DefaultFlagSalesmenAreaAndTypeCopy)
{
    db().exec("insert into qmv_user (u_sn,u_name) values ('100002','李四'),('100003','王五')");
    kav::PartnerEditor e = editor(kav::customerKind());
    kav::PartnerInput in;
    in.name = QStringLiteral("张三(批发)");
    in.typeCode = "1002";
    in.isDefault = true;
    in.zone = QStringLiteral(" 华东 ");
    in.salesmen = { QStringLiteral("李四"), QStringLiteral("王五") };
    const QString code = e.add(in);
    // Salesmen are stored as two parallel lists, names and codes, each entry followed by a comma,
    // the last one too.
    EXPECT_EQ(rowsText("select kh_name,kh_uname,kh_usn,kt_sn,kt_name,z_name,kh_default from qmv_khxx where kh_sn=?",
                  { code }),
        "张三(批发)/李四,王五,/100002,100003,/1002/二级/华东/True");
    // Together with the True above, a count of 1 means that the new customer alone holds the
    // default flag.
    EXPECT_EQ(value("select count(*) from qmv_khxx where kh_default<>0"), "1");
    // 华东 is not among the areas an account set starts with: saving the customer created it,
    // trimmed and with its initials.
    EXPECT_EQ(value("select z_jm from qmv_zone where z_name='华东'"), "HD");

    const std::vector<kav::StaffItem> staff = e.staff();
    // One flag per staff item, in the order of staff, so the list must be the one the ticks are
    // shown against.
    auto ticks = kav::PartnerEditor::tickedSalesmen(staff, e.load(code).salesmanNames);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), true), 2);
    // 李四 leaves the staff: the matching stops at the missing name.
    db().exec("delete from qmv_user where u_name='李四'");
    // 李四 comes first in the stored list, so 王五 after him loses his tick as well, though he is
    // still on the staff.
    ticks = kav::PartnerEditor::tickedSalesmen(e.staff(), e.load(code).salesmanNames);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), true), 0);
}

TEST_F(PartnerEditorTest, RenameReachesOnlyThePartysLedgerAndJournalRows)
{
    const QString code = addCustomer(QStringLiteral("张三"));
    for (const char* t : { "qmv_goodslist", "qmv_xjyh" }) {
        // Both rows carry the same name and differ in code alone, so a rename that went by name
        // would wrongly change 100099 too.
        db().exec(QString("insert into %1 (ghs_sn,ghs_name) values (?,'张三'),('100099','张三')").arg(t), { code });
    }
    kav::PartnerEditor e = editor(kav::customerKind());
    kav::PartnerRecord rec = e.load(code);
    kav::PartnerInput in;
    in.name = QStringLiteral("张三商行");
    in.typeCode = rec.typeCode;
    ASSERT_TRUE(e.modify(rec, in, false));
    for (const char* t : { "qmv_goodslist", "qmv_xjyh" })
        EXPECT_EQ(
            rowsText(QString("select ghs_sn,ghs_name from %1 where ghs_name like '张三%' order by ghs_sn").arg(t)),
            code + "/张三商行,100099/张三")
            << t;
    EXPECT_EQ(value("select kh_jm from qmv_khxx where kh_sn=?", { code }), "ZSSX"); // the usual reading of 行
}

TEST_F(PartnerEditorTest, WarehouseChoicesUnderOperatorBinding)
{
    db().exec("delete from qmv_ckxx");
    // ck_asn lists operator codes, each followed by a comma: operator 100002 belongs to 仓库A and
    // nobody to 仓库B.
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100001','仓库A','100002,'),('100002','仓库B','')");
    kav::PartnerEditor e = editor(kav::customerKind());
    // Starts outside the list, so the 0 checked later must have been written by warehouseItems.
    int current = -1;
    auto texts = [](const kav::ComboList& l) {
        QStringList out;
        for (const auto& i : l)
            out << i.text + "=" + i.code;
        return out.join(',');
    };
    EXPECT_EQ(texts(e.warehouseItems(&current)), "所有仓库=-1,仓库A=100001,仓库B=100002");
    EXPECT_EQ(current, 0);

    // Turns the binding on and logs in an operator of 仓库A. The same editor object answers
    // differently now: 仓库B disappears and 仓库A moves ahead of 所有仓库, so index 0 stands for another
    // choice than before.
    setSetting("cs_cgyh", "1");
    loginAs("100002", "op", "100002");
    EXPECT_EQ(texts(e.warehouseItems(&current)), "仓库A=100001,所有仓库=-1");
    EXPECT_EQ(current, 0);
    EXPECT_FALSE(e.warehouseVisible());
    // Saved even while the box is hidden.
    kav::PartnerInput in;
    in.name = QStringLiteral("甲");
    in.typeCode = "1000";
    in.warehouseChosen = true;
    in.warehouseCode = "100001";
    in.warehouseName = QStringLiteral("仓库A");
    const QString code = e.add(in);
    EXPECT_EQ(rowsText("select ck_sn,ck_name from qmv_khxx where kh_sn=?", { code }), "100001/仓库A");

    // A stored warehouse the box no longer offers is kept.
    kav::PartnerRecord rec = e.load(code);
    // The warehouse fields are left unset here, which modify must take as no change rather than as
    // all warehouses.
    kav::PartnerInput keep;
    keep.name = rec.name;
    keep.typeCode = rec.typeCode;
    ASSERT_TRUE(e.modify(rec, keep, false));
    EXPECT_EQ(rowsText("select ck_sn,ck_name from qmv_khxx where kh_sn=?", { code }), "100001/仓库A");
}

TEST_F(PartnerEditorTest, NewCodesSkipCodesLeftInDocumentsAndLedgers)
{
    EXPECT_EQ(kav::newPartnerCode(s(), kav::customerKind()), "100002");
    // The next code follows the highest one in use, 100005 + 1, even though no customer has that
    // code and 100002 to 100004 are free.
    db().exec("insert into qmv_lsxsd (gl_djh,kh_sn) values ('XS1','100005')");
    EXPECT_EQ(kav::newPartnerCode(s(), kav::customerKind()), "100006");
    db().exec("insert into qmv_ysyfk (k_type,k_ghskh) values ('kh','100007')");
    EXPECT_EQ(kav::newPartnerCode(s(), kav::customerKind()), "100008");
    // A supplier's rows do not move the customers' codes.
    db().exec("insert into qmv_ysyfk_dj (k_type,k_ghskh) values ('ghs','100050')");
    // Suppliers and customers are numbered apart: 100050 is skipped for suppliers, who go on at
    // 100051, while customers stay at 100008.
    EXPECT_EQ(kav::newPartnerCode(s(), kav::customerKind()), "100008");
    EXPECT_EQ(kav::newPartnerCode(s(), kav::supplierKind()), "100051");
    EXPECT_EQ(addCustomer(QStringLiteral("新客户")), "100008");
}

} // namespace
