// A figure typed into a cell of a lines grid (a draft line, a pending
// document's line, a picker's staged row) whose row cannot hold it: the
// typed figure itself, or an amount it makes with the row's other figures
// (a price of 20 digits times a quantity of 20). The edit is refused at the
// cell in the operator's words and nothing of the row changes; a figure the
// row holds is stored. Every kind whose grids are typed into; both engines.
#include "approval_fixture.h"

#include "core/db/stored_number.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_picker.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "sales/spdd.h"
#include "sales/spxs.h"

using namespace kav;

namespace kavtest {
namespace {

const QString kNines(20, QLatin1Char('9'));

class CellRangeTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 50, 5, "2025-02-01 09:00");
        // Sale prices may be typed into the grids.
        setting(QStringLiteral("cs_xgdj"), QStringLiteral("1"));
    }
    // Every figure of the row `id` of `table`.
    QString figures(const QString& table, const QStringList& columns, qint64 id)
    {
        return fields(QStringLiteral("select %1 from %2 where id=?").arg(columns.join(','), table), { id });
    }
};

QStringList figureColumns(const DocLineColumns& c)
{
    QStringList out;
    for (const QString& f : { c.price, c.taxPrice, c.tax, c.discount, c.qty, c.baseQty, c.amount, c.taxAmount, c.total })
        if (!f.isEmpty())
            out << f;
    return out;
}

// The edits of one row, in turn: each the cell's field and whether the row
// holds the 20 digits typed into it. The price of 20 digits fits; with it, a
// quantity, a discount or a tax rate of 20 digits makes a figure beyond.
const struct Edit {
    const char* field;
    bool held;
} kEdits[] = { { "taxdj", true }, { "sl", false }, { "dzl", false }, { "tax", false } };

TEST_F(CellRangeTest, AFigureTheRowCannotHoldIsRefusedAtTheCellAndNothingChanges)
{
    const QString today = QStringLiteral("2025-03-01");
    const struct {
        const char* name;
        const DocKind& (*kind)();
        const char* pending; // the fixture's kind of a pending document, "" for none
    } kinds[] = {
        { "receipt", purchaseReceiptKind, "CJ" },
        { "purchase order", purchaseOrderKind, "" },
        { "sales bill", salesBillKind, "XS" },
        { "sales order", salesOrderKind, "" },
    };
    QStringList failures;
    for (const auto& k : kinds) {
        const DocKind& kind = k.kind();
        DocumentService service(s(), kind);
        // Each place: its table, figure columns, a row of it and its edit.
        struct Place {
            QString name, table;
            QStringList columns;
            qint64 id;
            std::function<void(const QString& field, const QString& text)> edit;
        };
        std::vector<Place> places;
        DocLineValues v;
        v.goods = QStringLiteral("A");
        v.unit = QStringLiteral("个");
        v.price = v.taxPrice = v.amount = v.total = 5;
        v.qty = v.baseQty = 1;
        const QString djh = service.insertLine(service.newNumber(today), today, v);
        const qint64 line
            = text(QStringLiteral("select max(id) from %1 where gl_djh=?").arg(kind.lineTable), { djh }).toLongLong();
        places.push_back({ QStringLiteral("draft"), kind.lineTable, figureColumns(kind.line), line,
            [&, djh, line](const QString& field, const QString& typed) {
                service.setDraftChange(djh, line, field, typed, &prompt);
            } });
        if (*k.pending) {
            // Of another day, so that it takes no number of the draft's.
            const QString n = QString::fromLatin1(k.pending) == QLatin1String("CJ")
                ? purchase("CJ", "2025-03-02 10:00", { { "A", 5, 1 } }, 0)
                : sale("XS", "2025-03-02 10:00", { { "A", 5, 1 } }, 0);
            const DocRef doc { n,
                text(QStringLiteral("select id from %1 where gl_djh=?").arg(kind.headerTable), { n }).toLongLong() };
            const qint64 id
                = text(QStringLiteral("select id from %1 where gl_djh=?").arg(kind.lineTable), { n }).toLongLong();
            places.push_back({ QStringLiteral("pending"), kind.lineTable, figureColumns(kind.line), id,
                [&, doc, id](const QString& field, const QString& typed) {
                    service.setPendingChange(doc, id, field, typed, &prompt);
                } });
        }
        auto picker = std::make_shared<GoodsPicker>(s(), kind);
        picker->clearStaging();
        db().exec(QStringLiteral("insert into %1 (g_sn,a_name,ts_dj,ts_taxdj,ts_tax,ts_sl,ts_zsl,ts_je,"
                                 "ts_taxje,ts_zje,ts_dzl) values ('A',?,5,5,0,1,1,5,0,5,1)")
                      .arg(kind.stagingTable),
            { s().login.a_name });
        const qint64 staged = text(QStringLiteral("select max(id) from %1").arg(kind.stagingTable)).toLongLong();
        places.push_back({ QStringLiteral("picker"), kind.stagingTable,
            figureColumns(GoodsPicker::stagingColumns(kind)), staged,
            [picker, staged, this](const QString& field, const QString& typed) {
                picker->editStaged(staged, field, typed, &prompt);
            } });
        for (const Place& place : places) {
            for (const Edit& e : kEdits) {
                const QString where = QStringLiteral("%1/%2/%3").arg(QString::fromUtf8(k.name), place.name,
                    QString::fromLatin1(e.field));
                const QString before = figures(place.table, place.columns, place.id);
                prompt.clear();
                try {
                    place.edit(QString::fromLatin1(e.field), kNines);
                } catch (const std::exception& x) {
                    failures << where + QStringLiteral(": threw ") + QString::fromUtf8(x.what());
                    continue;
                }
                const QString after = figures(place.table, place.columns, place.id);
                const Rows row = db().rows(
                    QStringLiteral("select %1 from %2 where id=?").arg(place.columns.join(','), place.table), { place.id });
                bool fits = true;
                for (const QString& c : place.columns)
                    fits = fits && fitsColumn(row.number(0, c));
                const QString seen = QStringLiteral("%1: %2 -> %3, told %4")
                                         .arg(where, before, after, prompt.texts().join('|'));
                if (e.held && (after == before || !prompt.texts().isEmpty()))
                    failures << seen + QStringLiteral(" (should be stored)");
                if (!e.held && (after != before || prompt.last() != kNumberOutOfRange))
                    failures << seen + QStringLiteral(" (should be refused, told, nothing changed)");
                if (!fits)
                    failures << seen + QStringLiteral(" (a figure beyond its column)");
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Each line within its columns, but their sum beyond what the document's
// total holds: the cell's edit is refused and told as a line's own figure
// is, and neither the line nor the header changes.
TEST_F(CellRangeTest, AnEditWhoseLinesSumBeyondTheTotalIsRefusedAtTheCell)
{
    const QString big = QStringLiteral("60000000000000000000"); // 6e19: a line holds it, two do not sum
    const struct {
        const char* kind;
        const DocKind& (*of)();
    } kinds[] = { { "CJ", purchaseReceiptKind }, { "XS", salesBillKind } };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const DocKind& kind = k.of();
        const QString n = QString::fromLatin1(k.kind) == QLatin1String("CJ")
            ? purchase("CJ", "2025-03-02 10:00", { { "A", 5, 1 }, { "A", 5, 1 } }, 0)
            : sale("XS", "2025-03-02 10:00", { { "A", 5, 1 }, { "A", 5, 1 } }, 0);
        const Rows lines = db().rows(QStringLiteral("select id from %1 where gl_djh=? order by id").arg(kind.lineTable), { n });
        ASSERT_EQ(lines.size(), 2);
        const qint64 first = lines.raw(0, 0).toLongLong(), second = lines.raw(1, 0).toLongLong();
        QStringList set;
        for (const QString& c : { kind.line.price, kind.line.taxPrice, kind.line.amount, kind.line.total })
            if (!c.isEmpty())
                set << c + QStringLiteral("=") + big;
        db().exec(QStringLiteral("update %1 set %2 where id=?").arg(kind.lineTable, set.join(',')), { first });
        DocumentService service(s(), kind);
        service.pendingTotals(n);
        const DocRef doc { n, text(QStringLiteral("select id from %1 where gl_djh=?").arg(kind.headerTable), { n }).toLongLong() };
        const QString header = fields(QStringLiteral("select * from %1 where gl_djh=?").arg(kind.headerTable), { n });
        const QString line = figures(kind.lineTable, figureColumns(kind.line), second);
        prompt.clear();
        DocumentService::PendingEdit r = DocumentService::PendingEdit::Changed;
        EXPECT_NO_THROW(r = service.setPendingChange(doc, second, QStringLiteral("taxdj"), big, &prompt));
        EXPECT_EQ(r, DocumentService::PendingEdit::Told);
        EXPECT_EQ(prompt.last(), kNumberOutOfRange);
        EXPECT_EQ(figures(kind.lineTable, figureColumns(kind.line), second), line);
        EXPECT_EQ(fields(QStringLiteral("select * from %1 where gl_djh=?").arg(kind.headerTable), { n }), header);
    }
}

} // namespace
} // namespace kavtest
