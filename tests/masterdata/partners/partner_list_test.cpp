/*
 * Exercises PartnerList, which lists, searches, blocks and deletes parties, together with the
 * functions that keep customer types, supplier types and areas and copy a customer to the
 * suppliers. The tests plant rows by SQL, make the call, then check both the texts in the prompt
 * and the tables left behind. A deletion passes the business check, the built-in check and the
 * question, and looks for business once more inside its transaction before it removes the party
 * with its ledger and cash rows. Where no answer is scripted, the prompt agrees, and several tests
 * rely on that.
 */
#include "core/grid_query.h"
#include "interrupting_prompt.h"
#include "masterdata/partners/area_editor.h"
#include "masterdata/partners/customer_types.h"
#include "masterdata/partners/partner_list.h"
#include "masterdata/partners/supplier_copy.h"
#include "masterdata/partners/supplier_types.h"
#include "partner_fixture.h"

using kavtest::PartnerTest;

namespace {

class PartnerListTest : public PartnerTest {
protected:
    // Names of the list's rows under a filter, by id.
    QString listed(const kav::PartnerList& list, const kav::FilterGroup& filter = {})
    {
        // The list supplies the SQL and its parameters, and GridQuery adds the filter, so the
        // query and the filters built by the list are tested together.
        const kav::SqlQuery q = list.listQuery();
        kav::GridQuery g(db());
        g.setSql(q.sql, q.params);
        g.setFilter(filter);
        const kav::Rows r = g.all();
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, list.kind().col("name"));
        // col() turns the common name into the column of the kind at hand, so one helper serves
        // customers and suppliers.
        return out.join(',');
    }
    // Builds a new list on each call but shares the fixture's prompt, so a test can change the
    // login or a setting between two calls and still read the texts in one place.
    kav::PartnerList customers() { return kav::PartnerList(s(), prompt, kav::customerKind()); }
    kav::PartnerList suppliers() { return kav::PartnerList(s(), prompt, kav::supplierKind()); }
};

TEST_F(PartnerListTest, DeleteIsRefusedWhileAnyDocumentNamesTheCustomer)
{
    struct Case {
        const char* sql; // a row naming customer ? (or the customer 100001 when built in)
    } cases[] = {
        { "insert into qmv_lsxsd (gl_djh,kh_sn) values ('XS1',?)" },
        { "insert into qmv_xsthd (gl_djh,kh_sn) values ('XT1',?)" },
        { "insert into qmv_xsd (gl_djh,kh_sn) values ('XD1',?)" },
        { "insert into qmv_posxsd (gl_djh,kh_sn) values ('XS2',?)" },
        { "insert into qmv_wxd (gl_djh,kh_sn) values ('WX1',?)" },
        { "insert into qmv_pzzc (gl_djh,kh_sn) values ('XS3',?)" },
    };
    for (const Case& c : cases) {
        // From the second case on the name 客户 is taken, as the refused deletions keep the earlier
        // ones. Adding then asks the duplicate question, which the unscripted prompt answers with
        // yes; the opening amount of 100 gives the customer a ledger row.
        const QString code = addCustomer(QStringLiteral("客户"), 100);
        db().exec(c.sql, { code });
        // Removes the duplicate question, so that the refusal is the one text left to compare.
        prompt.clear();
        EXPECT_FALSE(customers().deletePartner(code)) << c.sql;
        EXPECT_EQ(prompt.texts(), QStringList { "该客户已发生过业务，不能删除！" }) << c.sql;
        EXPECT_EQ(value("select count(*) from qmv_khxx where kh_sn=?", { code }), "1");
        EXPECT_EQ(value("select count(*) from qmv_ysyfk where k_ghskh=? and k_type='kh'", { code }).toInt() > 0, true);
    }
    // The business check comes before the built-in check.
    prompt.clear();
    EXPECT_FALSE(customers().deletePartner("100001"));
    EXPECT_EQ(prompt.texts(), QStringList { "该客户为系统内置客户，不能删除！" });
    // Now both reasons apply to 100001, and the text shows which check runs first.
    db().exec("insert into qmv_lsxsd (gl_djh,kh_sn) values ('XS9','100001')");
    prompt.clear();
    EXPECT_FALSE(customers().deletePartner("100001"));
    EXPECT_EQ(prompt.texts(), QStringList { "该客户已发生过业务，不能删除！" });
    // A supplier's documents do not hold a customer of the same code.
    const QString lone = addCustomer(QStringLiteral("孤客"));
    // The purchase carries the customer's code in ghs_sn, not in kh_sn. Reaching the question
    // proves that the business check passed, and the No keeps the customer.
    db().exec("insert into qmv_jhd (gl_djh,ghs_sn) values ('CJ1',?)", { lone });
    prompt.clear();
    prompt.answers = { kav::ScriptedPrompt::Answer::No };
    EXPECT_FALSE(customers().deletePartner(lone));
    EXPECT_EQ(prompt.texts(), QStringList { "您确定要删除当前客户吗！" });
}

TEST_F(PartnerListTest, AllowedDeleteRemovesLedgerRowsAndReplaysTheCashAccounts)
{
    const QString code = addCustomer(QStringLiteral("张三"), 1500);
    // A receipt left in the cash journal between two other movements of the account.
    db().exec("insert into qmv_xjyh (xj_rq,gl_djh,xj_je,xj_ljje,xj_chk,xj_kmmc,ghs_sn) values "
              "('2026-03-01','XS1',100,100,'1','工行帐号','100099'),"
              "('2026-03-02','SK26030210001',50,150,'1','工行帐号',?),"
              "('2026-03-03','XS2',10,160,'1','工行帐号','100099')",
        { code });
    // Dates the account's opening row before the three movements, so that it stays ahead of them
    // when the account is replayed by date.
    db().exec("update qmv_xjyh set xj_rq='2026-01-01' where xj_kmmc='工行帐号' and xj_dlx='期初金额'");
    // No answer is scripted, so the question is agreed to. The receipt of 50 goes with the
    // customer, and XS2 falls from 160 to 100 + 10 = 110 while XS1 keeps 100.
    ASSERT_TRUE(customers().deletePartner(code));
    EXPECT_EQ(value("select count(*) from qmv_khxx where kh_sn=?", { code }), "0");
    EXPECT_EQ(value("select count(*) from qmv_ysyfk where k_ghskh=? and k_type='kh'", { code }), "0");
    EXPECT_EQ(value("select count(*) from qmv_ysyfk_dj where k_ghskh=? and k_type='kh'", { code }), "0");
    // The later movement no longer counts the deleted receipt.
    EXPECT_EQ(rowsText("select gl_djh,xj_ljje from qmv_xjyh where xj_kmmc='工行帐号' and gl_djh<>'' order by id"),
        "XS1/100,XS2/110");
}

// Registrations, ledger rows and the cash rows of payments or receipts are no
// business that keeps a party: they go with it.
TEST_F(PartnerListTest, APartyWithOnlyPaymentsOrRegistrationsIsDeletedWithThem)
{
    // One case per kind: the number starts with SK for a customer's receipt and with FK for a
    // supplier's payment.
    struct Case {
        const kav::PartnerKind& kind;
        const char* type;
        const char* cash; // its payment or receipt number
        const char* question;
    } cases[] = {
        { kav::customerKind(), "kh", "SK26030410001", "您确定要删除当前客户吗！" },
        { kav::supplierKind(), "ghs", "FK26030410001", "您确定要删除当前供货商吗！" },
    };
    for (const Case& c : cases) {
        // The opening amount of 200 books rows in the register and the ledger, on top of those
        // planted below.
        const QString code = c.kind.isCustomer() ? addCustomer(QStringLiteral("客户甲"), 200)
                                                 : addSupplier(QStringLiteral("供方甲"), 200);
        db().exec("insert into qmv_ysyfk_dj (gl_djh,k_type,k_ghskh,k_djtxt,k_rq) values (?,?,?,'付款','2026-03-04')",
            { c.cash, c.type, code });
        db().exec("insert into qmv_ysyfk (gl_djh,k_type,k_ghskh,k_djtxt,k_rq,k_ljje) "
                  "values (?,?,?,'付款','2026-03-04',150)",
            { c.cash, c.type, code });
        // A further ledger row under another number and without a cash row, standing for a
        // registration.
        db().exec("insert into qmv_ysyfk (gl_djh,k_type,k_ghskh,k_djtxt,k_rq,k_ljje) "
                  "values ('YS26030410009',?,?,'应收款','2026-03-04',180)",
            { c.type, code });
        db().exec("insert into qmv_xjyh (xj_rq,gl_djh,xj_je,xj_ljje,xj_chk,xj_kmmc,ghs_sn) "
                  "values ('2026-03-04',?,50,50,'1','现金',?)",
            { c.cash, code });
        prompt.clear();
        kav::PartnerList list(s(), prompt, c.kind);
        // A single question and no refusal shows that none of the planted rows counts as business.
        EXPECT_TRUE(list.deletePartner(code)) << c.type;
        EXPECT_EQ(prompt.texts(), QStringList { QString::fromUtf8(c.question) }) << c.type;
        // The kind supplies table and code column, so the same check reads qmv_khxx by kh_sn or
        // qmv_ghsxx by ghs_sn.
        EXPECT_EQ(
            value(QStringLiteral("select count(*) from %1 where %2=?").arg(c.kind.table, c.kind.col("sn")), { code }),
            "0")
            << c.type;
        for (const char* t : { "qmv_ysyfk", "qmv_ysyfk_dj" })
            EXPECT_EQ(
                value(QStringLiteral("select count(*) from %1 where k_type=? and k_ghskh=?").arg(t), { c.type, code }),
                "0")
                << c.type << t;
        // The cash row is looked up by its document number, which belongs to this party alone.
        EXPECT_EQ(value("select count(*) from qmv_xjyh where gl_djh=?", { c.cash }), "0") << c.type;
    }
}

// A document entered by another copy of the program while the question is
// open still stops the deletion, and nothing of the party is removed.
TEST_F(PartnerListTest, DeleteLooksAgainInsideItsTransaction)
{
    const QString code = addCustomer(QStringLiteral("张三"), 1500);
    kavtest::InterruptingPrompt asked;
    kav::PartnerList racing(s(), asked, kav::customerKind());
    // A second session on the same account set, so its insert reaches the database from outside
    // the list under test.
    auto other = kavtest::otherCopy(prog.dir(), s());
    // Runs while the question is open, after the first business check has passed. A deletion that
    // trusted that first result would leave the sale XS9 without its customer.
    asked.meanwhile = [&] { other->db().exec("insert into qmv_lsxsd (gl_djh,kh_sn) values ('XS9',?)", { code }); };
    asked.yes();
    EXPECT_FALSE(racing.deletePartner(code));
    // The order matters: the question comes first, then the refusal from the second check,
    // although the user had said yes.
    EXPECT_EQ(asked.texts(), QStringList({ "您确定要删除当前客户吗！", "该客户已发生过业务，不能删除！" }));
    EXPECT_EQ(value("select count(*) from qmv_khxx where kh_sn=?", { code }), "1");
    EXPECT_EQ(value("select count(*) from qmv_ysyfk where k_ghskh=? and k_type='kh'", { code }).toInt() > 0, true);
}

TEST_F(PartnerListTest, SupplierDeleteFollowsTheSameRules)
{
    for (const char* sql : { "insert into qmv_jhd (gl_djh,ghs_sn) values ('CJ1',?)",
             "insert into qmv_thd (gl_djh,ghs_sn) values ('CT1',?)",
             "insert into qmv_cgd (gl_djh,ghs_sn) values ('CD1',?)",
             "insert into qmv_rkd (gl_djh,ghs_sn) values ('RK1',?)" }) {
        // As with the customers, the later rounds meet an existing 供方 and ask about the duplicate,
        // which is why the prompt is cleared before the deletion.
        const QString code = addSupplier(QStringLiteral("供方"));
        db().exec(sql, { code });
        prompt.clear();
        EXPECT_FALSE(suppliers().deletePartner(code)) << sql;
        EXPECT_EQ(prompt.texts(), QStringList { "该供货商已发生过业务，不能删除！" }) << sql;
    }
    prompt.clear();
    EXPECT_FALSE(suppliers().deletePartner("100001"));
    EXPECT_EQ(prompt.texts(), QStringList { "该供货商为系统内置供货商，不能删除！" });

    const QString code = addSupplier(QStringLiteral("华联"), 800);
    // The cash journal keeps customers and suppliers in the one column ghs_sn, so the code alone
    // cannot tell whose row it is; here the number starts with FK for the payment and SK for the
    // receipt.
    db().exec("insert into qmv_xjyh (xj_rq,gl_djh,xj_je,xj_chk,xj_kmmc,ghs_sn) values "
              "('2026-03-02','FK26030210001',-50,'1','现金',?),('2026-03-02','SK26030210001',70,'1','现金',?)",
        { code, code });
    prompt.clear();
    ASSERT_TRUE(suppliers().deletePartner(code));
    EXPECT_EQ(prompt.texts(), QStringList { "您确定要删除当前供货商吗！" });
    EXPECT_EQ(value("select count(*) from qmv_ysyfk where k_ghskh=? and k_type='ghs'", { code }), "0");
    // Only the supplier's payments go; a customer's receipt under the same code stays.
    EXPECT_EQ(rowsText("select gl_djh from qmv_xjyh where ghs_sn=?", { code }), "SK26030210001");
}

TEST_F(PartnerListTest, ListFollowsTheWarehouseBindingOfPartners)
{
    db().exec("delete from qmv_ckxx");
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100001','仓库A','100002,'),('100002','仓库B','')");
    // 甲 is bound to 仓库A, 乙 to 仓库B and 丙 to all warehouses. 丙 has type 9999 and is expected in none
    // of the cases, not even for the administrator.
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kt_sn,ck_sn) values "
              "('100002','甲','1000','100001'),('100003','乙','1001','100002'),('100004','丙','9999','-1')");
    // shtc switches the binding on; operatorCode is looked for in the warehouses' ck_asn, and role
    // decides whether the binding applies at all.
    struct Case {
        const char* shtc;
        const char* operatorCode;
        const char* role;
        const char* names;
    } cases[] = {
        { "0", "100002", "100002", "普通客户,甲,乙" },
        { "1", "100001", "100001", "普通客户,甲,乙" }, // the administrator role sees everything
        { "1", "100002", "100002", "普通客户,甲" }, // listed in 仓库A
        { "1", "100003", "100002", "普通客户" }, // listed nowhere: all-warehouse customers only
    };
    for (const Case& c : cases) {
        setSetting("cs_shtc", c.shtc);
        loginAs(c.operatorCode, "op", c.role);
        // The list is made after the login, so it works under the operator of this case.
        EXPECT_EQ(listed(customers()), QString::fromUtf8(c.names)) << c.shtc << c.operatorCode;
    }
}

TEST_F(PartnerListTest, QuickSearchAndCriteria)
{
    addCustomer(QStringLiteral("张华"), 0, "1001");
    addCustomer(QStringLiteral("李明"), 0, "1002");
    db().exec("update qmv_khxx set kh_tele='13800' where kh_name='李明'");
    const kav::PartnerList list = customers();
    // The typed text is trimmed and matched without regard to case against the initials ZH of 张华.
    // The next search finds 李明 by the start of the telephone number, and an empty one leaves the
    // list unfiltered.
    EXPECT_EQ(listed(list, list.quickSearch(" zh ")), "张华");
    EXPECT_EQ(listed(list, list.quickSearch("138")), "李明");
    EXPECT_EQ(listed(list, list.quickSearch("")), "普通客户,张华,李明");
    kav::PartnerCriteria c;
    c.type = QStringLiteral("一级");
    EXPECT_EQ(listed(list, list.criteriaFilter(c)), "张华");
    // Criteria are joined by and: 李明 fits the name but has type 二级, and 张华 fits the type but not
    // the name, so nothing is left.
    c.name = QStringLiteral("李");
    EXPECT_EQ(listed(list, list.criteriaFilter(c)), "");
}

TEST_F(PartnerListTest, CustomerTypeRenameReachesTheCustomersOfThatType)
{
    addCustomer(QStringLiteral("张华"), 0, "1001");
    addCustomer(QStringLiteral("李明"), 0, "1002");
    // Two types now share the name 一级, so just the type code can tell their customers apart.
    db().exec("update qmv_khtype set kt_name='一级' where kt_sn='1003'"); // another type of the same name
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kt_sn,kt_name) values ('100009','王','1003','一级')");
    EXPECT_FALSE(kav::renameCustomerType(s(), prompt, "1001", "  "));
    EXPECT_EQ(prompt.last(), "级别名称必须填写！");
    // The name is trimmed and its hyphen stored as the full-width －, and the customers of type
    // 1001 receive the same converted text. 王 of type 1003 keeps 一级.
    ASSERT_TRUE(kav::renameCustomerType(s(), prompt, "1001", " VIP-1 "));
    EXPECT_EQ(value("select kt_name from qmv_khtype where kt_sn='1001'"), "VIP－1");
    EXPECT_EQ(rowsText("select kh_name,kt_name from qmv_khxx where kh_sn>'100001' order by id"),
        "张华/VIP－1,李明/二级,王/一级");
    kav::PartnerCriteria c;
    // A part of the type name is enough to find its customers.
    c.type = QStringLiteral("VIP");
    EXPECT_EQ(listed(customers(), customers().criteriaFilter(c)), "张华");
}

TEST_F(PartnerListTest, ForbidAndShortCode)
{
    const QString code = addCustomer(QStringLiteral("张三"));
    const qint64 id = value("select id from qmv_khxx where kh_sn=?", { code }).toLongLong();
    customers().setForbid(id, true);
    EXPECT_EQ(value("select kh_forbid from qmv_khxx where id=?", { id }), "True");
    // The typed code is trimmed and upper-cased, and the apostrophe is stored as ‘.
    customers().saveJm(id, " zs'1 ");
    EXPECT_EQ(value("select kh_jm from qmv_khxx where id=?", { id }), "ZS‘1");
}

TEST_F(PartnerListTest, SupplierTypesKeepTheirSuppliers)
{
    const QString code = addSupplier(QStringLiteral("华联"));
    // Suppliers carry their type by name, so this is enough to put the type in use.
    db().exec("update qmv_ghsxx set gt_name='C级供货商' where ghs_sn=?", { code });
    const qint64 c = value("select id from qmv_ghstype where gt_name='C级供货商'").toLongLong();
    EXPECT_FALSE(kav::deleteSupplierType(s(), prompt, c));
    EXPECT_EQ(prompt.last(), "该类型供货商在使用，不能删除！");
    // The new name is passed on to the suppliers of the type, so they do not lose it. The last
    // argument makes it the default, and the check below allows one default in the table.
    ASSERT_TRUE(kav::saveSupplierType(s(), prompt, c, QStringLiteral("丙级"), true));
    EXPECT_EQ(value("select gt_name from qmv_ghsxx where ghs_sn=?", { code }), "丙级");
    EXPECT_EQ(rowsText("select gt_name from qmv_ghstype where gt_default<>0"), "丙级");
    // An id of 0 adds a new type, which gets the next code.
    ASSERT_TRUE(kav::saveSupplierType(s(), prompt, 0, QStringLiteral("D级"), false));
    EXPECT_EQ(rowsText("select gt_sn,gt_default from qmv_ghstype where gt_name='D级'"), "100004/False");
    EXPECT_FALSE(kav::saveSupplierType(s(), prompt, 0, QStringLiteral(" "), false));
    EXPECT_EQ(prompt.last(), "供货商类型名称必须填写！");
    const qint64 d = value("select id from qmv_ghstype where gt_name='D级'").toLongLong();
    EXPECT_TRUE(kav::deleteSupplierType(s(), prompt, d));
    EXPECT_EQ(prompt.last(), "您确定要删除当前类型吗！");
    // Asked in the box captioned "系统提示", as its refusal is.
    EXPECT_EQ(prompt.log.back().kind, "askmsg");
}

TEST_F(PartnerListTest, Areas)
{
    ASSERT_TRUE(kav::saveArea(s(), prompt, 0, QStringLiteral("华东"), true));
    // A second area of the same name is accepted and gets a code of its own; saved with false, it
    // leaves the default flag with the first.
    ASSERT_TRUE(kav::saveArea(s(), prompt, 0, QStringLiteral("华东"), false));
    EXPECT_EQ(rowsText("select z_sn,z_jm,z_default from qmv_zone where z_name='华东' order by id"),
        "100004/HD/True,100005/HD/False");
    EXPECT_FALSE(kav::saveArea(s(), prompt, 0, QStringLiteral(""), false));
    EXPECT_EQ(prompt.last(), "地区名称必须填写！");

    // Runs the area query as it is built for typed text and joins the names it finds.
    auto shown = [&](const QString& typed) {
        const kav::SqlQuery q = kav::areaQuery(typed);
        QStringList names;
        const kav::Rows r = db().rows(q.sql, q.params);
        for (int i = 0; i < r.size(); ++i)
            names << r.text(i, "z_name");
        return names.join(',');
    };
    EXPECT_EQ(shown(" dsdq "), "地市区域");
    EXPECT_EQ(shown(""), "省会地区,地市区域,其他区域,华东,华东");
    // The typed text is upper-cased and then meets the letters in their case:
    // an area kept in lower-case letters is not found by typing them.
    db().exec("insert into qmv_zone (z_sn,z_name,z_jm,z_default) values ('100009','xy','xy',0)");
    db().exec("insert into qmv_zone (z_sn,z_name,z_jm,z_default) values ('100010','XY区','XYQ',0)");
    EXPECT_EQ(shown("xy"), "XY区");
    // Takes the two helper areas out again before the rename and delete checks.
    db().exec("delete from qmv_zone where z_sn in ('100009','100010')");

    // Renaming 其他区域 leaves the partners carrying it; deleting checks names only.
    const qint64 other = value("select id from qmv_zone where z_name='其他区域'").toLongLong();
    db().exec("update qmv_ghsxx set z_name='其他区域'");
    EXPECT_FALSE(kav::deleteArea(s(), prompt, other));
    EXPECT_EQ(prompt.last(), "该地区供货商在使用，不能删除！");
    // Unlike a supplier type, a renamed area is not passed on: the suppliers keep 其他区域. The
    // deletion below looks for the new name 外地, finds no partner with it and goes through.
    ASSERT_TRUE(kav::saveArea(s(), prompt, other, QStringLiteral("外地"), false));
    EXPECT_EQ(value("select z_name from qmv_ghsxx where ghs_sn='100001'"), "其他区域");
    EXPECT_TRUE(kav::deleteArea(s(), prompt, other));
    EXPECT_EQ(prompt.last(), "您确定要删除当前地区吗！");
    // Asked in the box captioned "系统提示", as its refusal is.
    EXPECT_EQ(prompt.log.back().kind, "askmsg");
}

// A settlement of the year leaves a carry-over row in the invoice register
// of a supplier whose documents it removed. Once that supplier is deleted,
// its code is not given to the next supplier, which would take its
// invoices over.
TEST_F(PartnerListTest, ACodeTheInvoiceRegisterStillNamesIsNotGivenAgain)
{
    // In a fresh account set this supplier gets 100002. After its deletion that number lives on in
    // the invoice register alone.
    const QString old = addSupplier(QStringLiteral("旧供方"));
    db().exec("insert into qmv_fpdjb (fp_type,fp_ghskh,fp_ljje,fp_yfje,fp_rq,fp_check,gl_djh) "
              "values ('ghs',?,300,300,'2025-12-31',1,'')",
        { old });
    prompt.yes();
    ASSERT_TRUE(suppliers().deletePartner(old));
    const QString kh = addCustomer(QStringLiteral("华联"));
    const QString copied
        = kav::copyCustomerToSupplier(s(), prompt, value("select id from qmv_khxx where kh_sn=?", { kh }).toLongLong());
    // The copy takes its code by the same rule as a supplier added by hand, so it gets 100003 and
    // not the freed 100002.
    EXPECT_EQ(copied.toLongLong(), old.toLongLong() + 1);
}

TEST_F(PartnerListTest, CustomerCopiedIntoTheSuppliers)
{
    const QString code = addCustomer(QStringLiteral("华联"), 300);
    const qint64 id = value("select id from qmv_khxx where kh_sn=?", { code }).toLongLong();
    // Name, initials and type name come over from the customer, but the balance of 300 does not:
    // ghs_lwje starts at 0, and the copy is neither default nor blocked.
    const QString sup = kav::copyCustomerToSupplier(s(), prompt, id);
    EXPECT_EQ(rowsText("select ghs_sn,ghs_name,ghs_jm,gt_name,ghs_lwje,ghs_default,ghs_forbid from qmv_ghsxx "
                       "where ghs_sn=?",
                  { sup }),
        "100002/华联/HL/零售客户/0/False/False");
    // The supplier made by the first copy now bears the name. This is a refusal and not a
    // question, so no answer could let the copy through, and the empty result reports it.
    EXPECT_TRUE(kav::copyCustomerToSupplier(s(), prompt, id).isEmpty());
    EXPECT_EQ(prompt.last(), "供货商已经存在！");

    // The name is compared as the database compares names: Latin letters
    // without case; a name that only contains it is another name.
    addSupplier(QStringLiteral("ABC商行"));
    // This comparison ignores case, unlike the duplicate question in the editor, so abc商行 counts
    // as ABC商行 here.
    struct Case {
        const char* customer;
        bool copied;
    } cases[] = { { "ABC商行", false }, { "abc商行", false }, { "AbC商行", false }, { "ABC商行二", true } };
    int n = 0;
    for (const Case& c : cases) {
        // Codes from 200001 on give every case its own customer and keep clear of those handed out
        // before.
        const QString kh = QString::number(200001 + n++);
        db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values (?,?,0,'-1')",
            { kh, QString::fromUtf8(c.customer) });
        const qint64 khId = value("select id from qmv_khxx where kh_sn=?", { kh }).toLongLong();
        prompt.clear();
        EXPECT_EQ(!kav::copyCustomerToSupplier(s(), prompt, khId).isEmpty(), c.copied) << c.customer;
        // The prompt stays empty exactly when the copy succeeds, so a refused copy must also have
        // told the user.
        EXPECT_EQ(prompt.texts().isEmpty(), c.copied) << c.customer;
    }
}

} // namespace
