#include "posting/documents/whole_return.h"

#include "core/db/db.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "posting/documents/doc_service.h"
#include "posting/ledger/stock_checks.h"

namespace kav {

const QString WholeReturn::kAlreadyReturned = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");

QString WholeReturnSource::notSourceText(const QString& number) const
{
    return QStringLiteral("单据") + number + QStringLiteral("不能退货，只有“") + prefix
        + QStringLiteral("”开头的单据才能退货！");
}

WholeReturnSource wholeReturnSource(const DocKind& source, const DocKind& returnKind, const WholeReturnMarks& marks,
    bool stockIn, const QList<QPair<QString, QString>>& extraCopy)
{
    WholeReturnSource r;
    r.prefix = source.code;
    r.headerTable = source.headerTable;
    r.lineTable = source.lineTable;
    r.statusCol = source.statusCol;
    r.noteCol = source.noteCol;
    r.partyCol = partyTable(source.party).code;
    r.returnedCol = marks.returned;
    r.returnNoCol = marks.returnNo;
    r.dueCol = marks.due;
    r.paidCol = marks.paid;
    r.invoiceNoCol = marks.invoiceNo;
    r.invoiceAmountCol = marks.invoiceAmount;
    r.stockIn = stockIn;
    r.ledgerFlag = source.ledgerFlag;
    const DocLineColumns& to = returnKind.line;
    const DocLineColumns& from = source.line;
    // Every line with its full quantities, serial numbers and costs.
    const QString same[][2] = { { to.price, from.price }, { to.taxPrice, from.taxPrice }, { to.tax, from.tax },
        { to.discount, from.discount }, { to.qty, from.qty }, { to.baseQty, from.baseQty }, { to.amount, from.amount },
        { to.taxAmount, from.taxAmount }, { to.total, from.total }, { to.note, from.note }, { to.unit, from.unit },
        { to.barcode, from.barcode }, { returnKind.lineCost, source.lineCost },
        { returnKind.lineTotalCost, source.lineTotalCost } };
    r.lineCopy
        = { { QStringLiteral("g_sn"), QStringLiteral("g_sn") }, { QStringLiteral("g_xlh"), QStringLiteral("g_xlh") } };
    for (const auto& [col, expr] : same)
        if (!col.isEmpty() && !expr.isEmpty())
            r.lineCopy.append({ col, expr });
    r.lineCopy += extraCopy;
    // The link to the source line: its number and its id2, whose stock ids the copy takes.
    r.lineCopy += { { QStringLiteral("id2"), QStringLiteral("0") },
        { QStringLiteral("gl_djh2"), QStringLiteral("gl_djh") }, { QStringLiteral("idck"), QStringLiteral("id2") } };
    return r;
}

WholeReturn::WholeReturn(Session& session, const DocKind& returnKind, const WholeReturnSource& source)
    : s_(session)
    , kind_(returnKind)
    , src_(source)
{ }

QString WholeReturn::refusal(const QString& number) const
{
    if (!number.startsWith(src_.prefix))
        return src_.notSourceText(number);
    const QString marked = s_.db().value(
        QStringLiteral("select gl_djh from %1 where gl_djh=? and %2=1").arg(src_.headerTable, src_.returnedCol),
        { number });
    return marked.isEmpty() ? QString() : kAlreadyReturned;
}

std::optional<WholeReturnHeader> WholeReturn::header(const QString& number) const
{
    const PartyTable p = partyTable(kind_.party);
    const Rows r = s_.db().rows(QStringLiteral("select a.*,b.%1 as party_name_,c.ck_name,d.u_name from %2 a join %3 b "
                                               "on a.%4=b.%5 join qmv_ckxx c on a.ck_sn=c.ck_sn join qmv_user d on "
                                               "a.u_sn=d.u_sn where a.gl_djh=? and a.%6=1 order by a.id limit 1")
                                    .arg(p.name, src_.headerTable, p.table, src_.partyCol, p.code, src_.statusCol),
        { number });
    if (r.empty())
        return std::nullopt;
    WholeReturnHeader h;
    h.number = number;
    h.id = r.integer(0, "id");
    h.party = r.text(0, src_.partyCol);
    h.partyName = r.text(0, "party_name_");
    h.warehouse = r.text(0, "ck_sn");
    h.warehouseName = r.text(0, "ck_name");
    h.handler = r.text(0, "u_sn");
    h.handlerName = r.text(0, "u_name");
    h.note = r.text(0, src_.noteCol);
    h.due = r.number(0, src_.dueCol);
    h.paid = r.number(0, src_.paidCol);
    if (!src_.invoiceNoCol.isEmpty()) {
        h.invoiceNo = r.text(0, src_.invoiceNoCol);
        h.invoiceAmount = r.number(0, src_.invoiceAmountCol);
    }
    return h;
}

QString WholeReturn::copyLines(const QString& number, const QString& draft, const QString& date, bool serials) const
{
    Db& db = s_.db();
    Transaction tx(db);
    DocumentService service(s_, kind_);
    const QString n = service.takeOwnNumber(draft, date);
    const QString copied = db.value(
        QStringLiteral("select id from %1 where gl_djh=? and a_name=? and gl_djh2=? limit 1").arg(kind_.lineTable),
        { n, s_.login.a_name, number });
    if (!copied.isEmpty())
        return n;
    QStringList cols { QStringLiteral("gl_djh"), QStringLiteral("a_name") };
    QStringList exprs { QStringLiteral("?"), QStringLiteral("?") };
    for (const auto& [to, from] : src_.lineCopy) {
        if (!serials && to == QLatin1String("g_xlh"))
            continue;
        cols << to;
        exprs << from;
    }
    const qint64 before
        = db.value(QStringLiteral("select coalesce(max(id),0) from %1").arg(kind_.lineTable)).toLongLong();
    db.exec(QStringLiteral("insert into %1 (%2) select %3 from %4 where gl_djh=? order by id")
                .arg(kind_.lineTable, cols.join(QLatin1Char(',')), exprs.join(QLatin1Char(',')), src_.lineTable),
        { n, s_.login.a_name, number });
    // The stock ids of each copied line, so approval takes back what went out or in.
    const Rows lines = db.rows(
        QStringLiteral("select id,gl_djh2,g_sn,idck from %1 where gl_djh=? and id>? order by id").arg(kind_.lineTable),
        { n, before });
    for (int i = 0; i < lines.size(); ++i) {
        const QString from = lines.text(i, "gl_djh2"), goods = lines.text(i, "g_sn");
        const qint64 line = lines.integer(i, "idck");
        const QString ids = src_.stockIn ? getRklistIds(s_, from, goods, line, src_.ledgerFlag)
                                         : getCklistIds(s_, from, goods, line, src_.ledgerFlag);
        db.exec(QStringLiteral("update %1 set ids=? where id=?").arg(kind_.lineTable), { ids, lines.integer(i, "id") });
    }
    tx.commit();
    return n;
}

StepResult WholeReturn::mark(const QString& returnNo, const DocRef& source) const
{
    Db& db = s_.db();
    const QString& number = source.number;
    // The source as the query window showed it, approved: one another PC took
    // back meanwhile has no stock movements left for the copied lines to take
    // back (the return would post goods and money never booked), one it
    // deleted leaves the return of nothing, and a newer one saved under its
    // number holds other goods than the lines copied.
    const QString changed = docStateRefusal(s_, { src_.headerTable, src_.statusCol }, source, DocShown::Approved);
    if (!changed.isEmpty())
        return StepResult::refuse(changed);
    const Rows r = db.rows(
        QStringLiteral("select %1,%2 from %3 where gl_djh=?").arg(src_.returnedCol, src_.returnNoCol, src_.headerTable),
        { number });
    const QString other = r.text(0, src_.returnNoCol);
    // Another return saved from the same document meanwhile (two operators,
    // or two copies, built it at once): marking it again would return its
    // goods twice, taking them out of stock and off the party's balance a
    // second time, and the first return's mark would be overwritten, so
    // deleting that return would no longer free the document.
    if (isTrueValue(r.text(0, src_.returnedCol)) && !other.isEmpty() && other != returnNo)
        return StepResult::refuse(kAlreadyReturned);
    db.exec(QStringLiteral("update %1 set %2=1,%3=? where gl_djh=?")
                .arg(src_.headerTable, src_.returnedCol, src_.returnNoCol),
        { returnNo, number });
    return StepResult::go();
}

void WholeReturn::release(const QString& returnNo) const
{
    s_.db().exec(
        QStringLiteral("update %1 set %2=0,%3='' where %3=?").arg(src_.headerTable, src_.returnedCol, src_.returnNoCol),
        { returnNo });
}

} // namespace kav
