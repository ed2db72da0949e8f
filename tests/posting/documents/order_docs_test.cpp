#include "posting_fixture.h"

#include "core/capitals.h"
#include "posting/documents/order_docs.h"
#include "posting/ledger/running_balances.h"
#include "purchase/cgd.h"
#include "sales/spdd.h"

#include <QDate>

namespace kavtest {
namespace {

// The parts of the purchase and the sales order that are one order core:
// the saved header and the draft print, each kind by its own columns and
// variable names.
class OrderDocsTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_forbid,ck_sn) "
                  "values ('100009','华联电子批发','HLDZPF','王经理','0755-8123456','深圳华强北路1号',0,'-1')");
        db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_note,kh_forbid,kh_lwje) "
                  "values ('100009','海川商行','HCSH','李店长','020-5555','广州天河路8号','月结',0,0)");
        db().exec("insert into qmv_user (u_sn,u_name,u_tele) values ('100009','张三','13800001111')");
    }

    kav::DocHeaderInput input(const QString& djh, double paid)
    {
        kav::DocHeaderInput in;
        in.djh = djh;
        in.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        in.party = QStringLiteral("100009");
        in.warehouse = QStringLiteral("W");
        in.handler = QStringLiteral("100009");
        in.handlerName = QStringLiteral("张三");
        in.note = QStringLiteral(" 月底前到货 ");
        in.sourceNo = QStringLiteral("  HT-2026-0001-ABCDEFG ");
        in.extra.insert(kav::order_keys::paid, paid);
        in.extra.insert(kav::order_keys::settlement, 1);
        in.extra.insert(kav::order_keys::account, QStringLiteral("现金"));
        in.extra.insert(QStringLiteral("ckName"), QStringLiteral("主仓库"));
        return in;
    }
};

struct Expected {
    const char* name;
    QString value;
};

// The header of a pending order: party, warehouse, handler, the trimmed
// remark, the source number kept to its column's 16 characters, the
// settlement and account, nothing approved, void or discounted.
TEST_F(OrderDocsTest, TheSavedHeaderOfEachOrderKind)
{
    const struct {
        const char* kind;
        const kav::OrderTables& tables;
        const char* sql;
        const char* row;
    } cases[] = {
        { "purchase", kav::purchaseOrderTables(),
            "select ghs_sn,ck_sn,u_sn,j_note,gl_djh2,j_yfje,j_sfje,j_jsfs,j_kmmc,a_name,j_status,j_qk,j_checker,"
            "j_chkrq,j_yhje,j_hkje,j_th from qmv_cgd where gl_djh=?",
            "100009/W/100009/月底前到货/HT-2026-0001-ABC/0/40.5/1/现金/admin/0/False///0/0/0" },
        { "sales", kav::salesOrderTables(),
            "select kh_sn,ck_sn,u_sn,ls_note,gl_djh2,ls_yfje,ls_sfje,ls_jsfs,ls_kmmc,a_name,ls_status,ls_qk,"
            "ls_checker,ls_chkrq,ls_yhje,ls_hkje,ls_th,ls_dhbz from qmv_xsd where gl_djh=?",
            // A sales order leaves its discount and collected amounts empty.
            "100009/W/100009/月底前到货/HT-2026-0001-ABC/0/40.5/1/现金/admin/0/False/////0/0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString djh = c.tables.order->code + QStringLiteral("0001");
        kav::orders::writeHeader(s(), c.tables, input(djh, 40.5));
        const kav::Rows r = db().rows(QString::fromUtf8(c.sql), { djh });
        ASSERT_EQ(r.size(), 1);
        QStringList values;
        for (int i = 0; i < r.columnCount(); ++i)
            values << r.text(0, r.columns()[i]);
        EXPECT_EQ(values.join(QLatin1Char('/')), QString::fromUtf8(c.row));
    }
}

// The draft print: the party's card under the kind's names, what the kind
// adds (the supplier's code and the handler's telephone; the customer's note
// and balance, which an order leaves as it is), and the header and amounts
// in figures and in words; nothing of the other kind.
TEST_F(OrderDocsTest, TheDraftPrintOfEachOrderKind)
{
    const QString balance = kav::getYsyfkLjje(s(), QStringLiteral("100009"), kav::kCustomerAccount);
    const QList<Expected> shared = { { "ckName", "主仓库" }, { "uName", "张三" }, { "Note", " 月底前到货 " },
        { "Kmmc", "现金" }, { "gldjh2", "HT-2026-0001-ABCDEFG" }, { "checker", "" }, { "chkrq", "" },
        { "jhDate", QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) }, { "xxyf", "46" }, { "xxsf", "40.5" },
        { "yf", kav::getJeDx(QStringLiteral("46.00")) }, { "sf", kav::getJeDx(QStringLiteral("40.50")) } };
    const struct {
        const char* kind;
        const kav::OrderTables& tables;
        QList<Expected> own;
        QStringList absent;
    } cases[] = {
        { "purchase", kav::purchaseOrderTables(),
            { { "ghsName", "华联电子批发" }, { "ghsBh", "100009" }, { "ghsLxr", "王经理" },
                { "ghsTele", "0755-8123456" }, { "ghsAddress", "深圳华强北路1号" }, { "uTele", "13800001111" } },
            { QStringLiteral("khName"), QStringLiteral("khqk"), QStringLiteral("ljqkje") } },
        { "sales", kav::salesOrderTables(),
            { { "khName", "海川商行" }, { "khLxr", "李店长" }, { "khTele", "020-5555" },
                { "khAddress", "广州天河路8号" }, { "khNote", "月结" }, { "khqk", balance }, { "ljqkje", balance } },
            { QStringLiteral("ghsName"), QStringLiteral("uTele") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        kav::DocHeaderInput in = input(QStringLiteral("X1"), 40.5);
        in.partyName = c.own.first().value + QStringLiteral(" ");
        const kav::ReportVariables v = kav::orders::draftPrintVariables(s(), c.tables, in, 46, 40.5);
        for (const QList<Expected>& list : { shared, c.own })
            for (const Expected& e : list) {
                EXPECT_TRUE(v.contains(QString::fromUtf8(e.name))) << e.name;
                EXPECT_EQ(v.value(QString::fromUtf8(e.name)), e.value) << e.name;
            }
        for (const QString& name : c.absent)
            EXPECT_FALSE(v.contains(name)) << name.toStdString();
    }
}

} // namespace
} // namespace kavtest
