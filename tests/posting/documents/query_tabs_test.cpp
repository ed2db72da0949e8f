#include "account_set.h"

#include "core/session.h"
#include "posting/documents/doc_service.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/xsth.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>

namespace {

using kav::DocKind;
using kav::DocumentService;
using kav::QueryFilter;

// Approved documents written straight into their tables: two suppliers and
// two customers (华联电子批发 / HLDZPF and 海川贸易 / HCMY), goods A and B,
// the warehouse and handler 100001. Returns keep their ledger rows negative.
class QueryTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        kav::Db& db = prog.db();
        db.exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn) values "
                "('200001','华联电子批发','HLDZPF',0,'-1'),('200002','海川贸易','HCMY',0,'-1')");
        db.exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_forbid,ck_sn) values "
                "('200001','华联电子批发','HLDZPF',0,'-1'),('200002','海川贸易','HCMY',0,'-1')");
        db.exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_kc) values "
                "('A','内存条','NCT','个','',0),('B','硬盘','YP','个','',0)");
    }

    // An approved document of `kind` with one ledger row per goods item
    // (quantity 1 each at 10.00; returns store them negative), dated today
    // at `time`, with the header note `note`.
    void approved(const DocKind& k, const QString& number, const QString& party, const QString& time,
        const QStringList& goods, const QString& note = {})
    {
        kav::Db& db = prog.db();
        const kav::PartyTable p = kav::partyTable(k.party);
        const QString when = today() + ' ' + time;
        const double sign = k.pendingSign;
        db.exec(QStringLiteral("insert into %1 (gl_djh,%2,%3,%4,%5,%6,%7,%8) values (?,?,?,'100001','100001',?,1,'admin')")
                    .arg(k.headerTable, p.code, k.dateCol, k.warehouseCol, k.handlerCol, k.noteCol, k.statusCol,
                        k.checkerCol),
            { number, party, when, note });
        const QString name = db.value(QStringLiteral("select %1 from %2 where %3=?").arg(p.name, p.table, p.code),
            { party });
        for (const QString& g : goods)
            db.exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,ck_sn,ck_name,ghs_sn,ghs_name,"
                    "gl_sl,gl_dj,gl_je,gl_taxje,gl_zje,gl_note,u_name,a_name) select ?,?,?,g_sn,g_name,dw_name,"
                    "'100001','主仓库',?,?,?,10,?,0,?,?,'默认员工','admin' from qmv_goods where g_sn=?",
                { k.ledgerFlag, number, when, party, name, sign, 10 * sign, 10 * sign, note, g });
    }

    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

    QueryFilter filter(const QString& key, const QString& party = {}) const
    {
        QueryFilter f { today(), today(), party, key };
        return f;
    }

    QStringList column(const kav::SqlQuery& q, const QString& col)
    {
        const kav::Rows r = prog.db().rows(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, col);
        return out;
    }

    kav::Session& s() { return prog.session(); }
    kavtest::AccountSet prog;
};

// Two returns of each kind: R1 from 华联 (goods A and B), R2 from 海川 (goods B).
struct Search {
    const char* name;
    const DocKind& (*kind)();
    const char* r1;
    const char* r2;
    int view; // 0 documents, 1 summary (goods codes), 2 detail (numbers), 3 rows of goods B (numbers)
    const char* text;
    const char* expected; // comma-separated
};

void PrintTo(const Search& c, std::ostream* os)
{
    *os << c.name;
}

const Search kSearches[] = {
    // One box over every view: documents by number, supplier name or short code.
    { "purchase return documents by supplier name", kav::purchaseReturnKind, "CT1", "CT2", 0, "华联", "CT1" },
    { "purchase return documents by supplier short code", kav::purchaseReturnKind, "CT1", "CT2", 0, "HCMY", "CT2" },
    { "purchase return documents by number", kav::purchaseReturnKind, "CT1", "CT2", 0, "CT2", "CT2" },
    { "purchase return documents not by note", kav::purchaseReturnKind, "CT1", "CT2", 0, "备注", "" },
    { "purchase return summary by number", kav::purchaseReturnKind, "CT1", "CT2", 1, "CT2", "B" },
    { "purchase return summary by supplier short code", kav::purchaseReturnKind, "CT1", "CT2", 1, "HLDZ", "A,B" },
    { "purchase return detail by number", kav::purchaseReturnKind, "CT1", "CT2", 2, "CT1", "CT1,CT1" },
    { "purchase return detail by supplier name", kav::purchaseReturnKind, "CT1", "CT2", 2, "海川", "CT2" },
    { "purchase return goods rows by number", kav::purchaseReturnKind, "CT1", "CT2", 3, "CT1", "CT1" },
    // Sales returns: documents by customer only, the detail by number or customer name.
    { "sales return documents by customer name", kav::salesReturnKind, "XT1", "XT2", 0, "海川", "XT2" },
    { "sales return documents by customer code", kav::salesReturnKind, "XT1", "XT2", 0, "200001", "XT1" },
    { "sales return documents not by number", kav::salesReturnKind, "XT1", "XT2", 0, "XT1", "" },
    { "sales return summary by customer short code", kav::salesReturnKind, "XT1", "XT2", 1, "HCMY", "B" },
    { "sales return detail by number", kav::salesReturnKind, "XT1", "XT2", 2, "XT2", "XT2" },
    { "sales return detail by customer name", kav::salesReturnKind, "XT1", "XT2", 2, "华联", "XT1,XT1" },
    { "sales return goods rows by customer", kav::salesReturnKind, "XT1", "XT2", 3, "海川", "XT2" },
    // A control character typed or pasted into the box is dropped ("␀"
    // stands for a NUL): it neither cuts the text short nor keeps it from
    // finding what it shows.
    { "purchase return detail: a NUL does not cut the number short", kav::purchaseReturnKind, "CT1", "CT2", 2,
        "CT1␀9", "" },
    { "purchase return summary: a NUL does not cut the number short", kav::purchaseReturnKind, "CT1", "CT2", 1,
        "CT2␀9", "" },
    { "sales return documents: a NUL does not cut the name short", kav::salesReturnKind, "XT1", "XT2", 0, "贸易␀X",
        "" },
    { "sales return detail: a tab inside the number is dropped", kav::salesReturnKind, "XT1", "XT2", 2, "XT\t2",
        "XT2" },
};

class QueryTabSearch : public QueryTabsTest, public ::testing::WithParamInterface<Search> { };

TEST_P(QueryTabSearch, OneBoxFindsInTheViewsColumns)
{
    const Search c = GetParam();
    const DocKind& k = c.kind();
    approved(k, QString::fromLatin1(c.r1), "200001", "09:00", { "A", "B" }, QString::fromUtf8("备注"));
    approved(k, QString::fromLatin1(c.r2), "200002", "10:00", { "B" });
    DocumentService svc(s(), k);
    const QueryFilter f = filter(QString::fromUtf8(c.text).replace(QChar(0x2400), QChar(0)));
    QStringList got;
    switch (c.view) {
    case 0:
        got = column(svc.docViewQuery(f), "gl_djh");
        break;
    case 1:
        got = column(svc.summaryQuery(f), "g_sn");
        break;
    case 2:
        got = column(svc.detailQuery(f), "gl_djh");
        break;
    default:
        got = column(svc.goodsLedgerQuery("B", f), "gl_djh");
    }
    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_EQ(got, expected.isEmpty() ? QStringList() : expected.split(','));
}

INSTANTIATE_TEST_SUITE_P(Returns, QueryTabSearch, ::testing::ValuesIn(kSearches),
    [](const ::testing::TestParamInfo<Search>& i) { return "c" + std::to_string(i.index); });

// The purchase return's documents by number descending whatever their dates,
// the sales return's by date; the details of both by the ledger's order, the
// sales return's rows under a summary line by number.
TEST_F(QueryTabsTest, ReturnsListInTheirOwnOrders)
{
    approved(kav::purchaseReturnKind(), "CT1", "200001", "11:00", { "B", "A" });
    approved(kav::purchaseReturnKind(), "CT2", "200002", "09:00", { "B" });
    DocumentService ct(s(), kav::purchaseReturnKind());
    EXPECT_EQ(column(ct.docViewQuery(filter({})), "gl_djh"), QStringList({ "CT2", "CT1" }));
    EXPECT_EQ(column(ct.detailQuery(filter({})), "g_sn"), QStringList({ "B", "A", "B" }));

    approved(kav::salesReturnKind(), "XT2", "200002", "12:00", { "B" });
    approved(kav::salesReturnKind(), "XT1", "200001", "08:00", { "B", "A" });
    DocumentService xt(s(), kav::salesReturnKind());
    EXPECT_EQ(column(xt.docViewQuery(filter({})), "gl_djh"), QStringList({ "XT2", "XT1" }));
    EXPECT_EQ(column(xt.detailQuery(filter({})), "gl_djh"), QStringList({ "XT2", "XT1", "XT1" }));
    EXPECT_EQ(column(xt.goodsLedgerQuery("B", filter({})), "gl_djh"), QStringList({ "XT1", "XT2" }));
}

// The detail view of returns shows their stored negative rows positive under
// the names the list print reads.
TEST_F(QueryTabsTest, ReturnDetailsCarryThePositiveFigures)
{
    for (const DocKind* k : { &kav::purchaseReturnKind(), &kav::salesReturnKind() }) {
        SCOPED_TRACE(k->code.toStdString());
        approved(*k, k->code + "1", "200001", "09:00", { "A" });
        DocumentService svc(s(), *k);
        const kav::SqlQuery q = svc.detailQuery(filter({}));
        const kav::Rows r = prog.db().rows(q.sql, q.params);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.text(0, "gl_sl"), "-1");
        for (const char* field : { "sl", "je", "zje" })
            EXPECT_EQ(r.text(0, QString::fromLatin1(field)), field[0] == 's' ? "1" : "10") << field;
        EXPECT_EQ(r.text(0, "taxje"), "0");
    }
}

// The receipt's detail finds the supplier by the ledger row's code or name,
// not by the short code; its summary by the short code too.
TEST_F(QueryTabsTest, ReceiptDetailFindsTheSupplierByCodeOrNameOnly)
{
    approved(kav::purchaseReceiptKind(), "CJ1", "200001", "09:00", { "A" });
    DocumentService cj(s(), kav::purchaseReceiptKind());
    struct {
        const char* party;
        int summary, detail;
    } const cases[] = { { "HLDZ", 1, 0 }, { "华联", 1, 1 }, { "200001", 1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.party);
        const QueryFilter f = filter({}, QString::fromUtf8(c.party));
        EXPECT_EQ(column(cj.summaryQuery(f), "g_sn").size(), c.summary);
        EXPECT_EQ(column(cj.detailQuery(f), "gl_djh").size(), c.detail);
    }
}

// The detail view of returns lists every ledger row as stored, also of goods
// removed or of a category gone since; the receipt's only rows whose goods
// item and category are both there.
TEST_F(QueryTabsTest, DetailRowsOfGoodsOrCategoriesGoneSince)
{
    struct {
        const char* gone;
        const char* change;
    } const changes[] = {
        { "goods", "delete from qmv_goods where g_sn='A'" },
        { "category", "update qmv_goods set gc_sn='9999' where g_sn='A'" },
    };
    struct {
        const DocKind& (*kind)();
        const char* number;
        const char* listed;
    } const kinds[] = {
        { kav::purchaseReceiptKind, "CJ1", "B" },
        { kav::purchaseReturnKind, "CT1", "A,B" },
        { kav::salesReturnKind, "XT1", "A,B" },
    };
    for (const auto& c : changes)
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(c.gone) + " " + k.number);
            prog.db().exec("delete from qmv_goodslist");
            prog.db().exec("delete from " + k.kind().headerTable);
            prog.db().exec("delete from qmv_goods");
            prog.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gc_sn,g_kc) values "
                           "('A','内存条','NCT','个','',0),('B','硬盘','YP','个','',0)");
            approved(k.kind(), QString::fromLatin1(k.number), "200001", "09:00", { "A", "B" });
            prog.db().exec(QString::fromLatin1(c.change));
            DocumentService svc(s(), k.kind());
            EXPECT_EQ(column(svc.detailQuery(filter({})), "g_sn"), QString::fromLatin1(k.listed).split(','));
        }
}

} // namespace
