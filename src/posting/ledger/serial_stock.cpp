/*
 * Keeps the serial-number rows of qmv_tkc in step with serial lists and checks such lists against
 * them. Changes go through changeSerials, which splits the text and runs a callback over the items
 * in one transaction; checks go through itemsFailing, which queries item by item and writes
 * nothing. Both read a list through splitSerialList, so they agree on what counts as one serial.
 * No change routine here runs a check first, so a caller that needs one has to make it beforehand.
 */
#include "posting/ledger/serial_stock.h"

#include "core/db/db.h"
#include "core/session.h"

namespace kav {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

const QString kCrLf = QStringLiteral("\r\n");

void insertSerial(
    Db& db, const QString& goods, const QString& warehouse, const QString& serial, int state, const QString& date)
{
    db.exec(QStringLiteral("insert into qmv_tkc (g_sn,t_jhrq,t_xlh,t_sl,ck_sn,t_sele) values (?,?,?,?,?,0)"),
        { goods, date, serial, state, warehouse });
}

// The date reaches new rows only: a serial already known in the warehouse keeps its t_jhrq and
// gets just the new state. A serial listed twice is inserted the first time and found and updated
// the second.
void setStates(
    Db& db, const QString& goods, const QString& warehouse, const QStringList& items, int state, const QString& date)
{
    for (const QString& serial : items) {
        const bool known = !db.value(QStringLiteral("select g_sn from qmv_tkc where g_sn=? and ck_sn=? and t_xlh=?"),
                                  { goods, warehouse, serial })
                                .isEmpty();
        if (known)
            db.exec(QStringLiteral("update qmv_tkc set t_sl=? where g_sn=? and ck_sn=? and t_xlh=?"),
                { state, goods, warehouse, serial });
        else
            insertSerial(db, goods, warehouse, serial, state, date);
    }
}

// The items for which `sql` (bound with the serial appended to `params`) does
// not answer as expected, each followed by CR LF.
QString itemsFailing(Db& db, const QString& serials, const QString& sql, const Params& params, bool expectRow)
{
    QString out;
    for (const QString& serial : splitSerialList(serials)) {
        // A fresh copy per item keeps the earlier serials out of the parameters; t_xlh=? must be
        // the last placeholder in `sql`.
        Params p = params;
        p.push_back(serial);
        // With expectRow true an item without a matching row is reported, with false an item that
        // has one.
        if (db.value(sql, p).isEmpty() == expectRow)
            out += serial + kCrLf;
    }
    return out;
}

// Runs `change` on the items of a serial list in one transaction; an empty
// list changes nothing.
template <typename Change> void changeSerials(Session& session, const QString& serials, Change&& change)
{
    const QStringList items = splitSerialList(serials);
    if (items.isEmpty())
        return;
    Db& db = session.db();
    Transaction tx(db);
    change(db, items);
    tx.commit();
}

} // namespace

// A quote toggles quoting without ending the item, so ab"c d"e is the single item abc de, and
// A1,"B 2",,C gives A1, B 2 and C. A quote left open takes in the rest of the text, separators
// included.
QStringList splitSerialList(const QString& list)
{
    QStringList items;
    QString cur;
    int i = 0;
    const int n = int(list.size());
    while (i < n) {
        const QChar c = list.at(i);
        if (isSeparator(c)) {
            if (!cur.isEmpty())
                items << cur;
            cur.clear();
            ++i;
        } else if (c == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (list.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && list.at(i + 1) == QLatin1Char('"')) {
                        cur += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cur += list.at(i++);
            }
        } else {
            cur += c;
            ++i;
        }
    }
    // The last item has no separator after it to store it.
    if (!cur.isEmpty())
        items << cur;
    return items;
}

void addXlhIn(
    Session& session, const QString& goods, const QString& warehouse, const QString& serials, const QString& date)
{
    changeSerials(session, serials, [&](Db& db, const QStringList& items) {
        for (const QString& serial : items)
            insertSerial(db, goods, warehouse, serial, 1, date);
    });
}

void setXlhSl(Session& session, const QString& goods, const QString& warehouse, const QString& serials, bool inStock,
    const QString& date)
{
    changeSerials(session, serials,
        [&](Db& db, const QStringList& items) { setStates(db, goods, warehouse, items, inStock ? 1 : 0, date); });
}

void setXlhPd(Session& session, const QString& goods, const QString& warehouse, const QString& serials, bool inStock,
    const QString& date)
{
    changeSerials(session, serials, [&](Db& db, const QStringList& items) {
        // Clearing has to come first, or it would undo the states just set. With S1 and S2 in
        // stock and S2,S3 listed as in stock, S1 ends at 0, S2 returns to 1 and S3 is inserted
        // with 1.
        db.exec(QStringLiteral("update qmv_tkc set t_sl=0 where g_sn=? and ck_sn=?"), { goods, warehouse });
        setStates(db, goods, warehouse, items, inStock ? 1 : 0, date);
    });
}

void deleteXlh(Session& session, const QString& goods, const QString& serials)
{
    changeSerials(session, serials, [&](Db& db, const QStringList& items) {
        for (const QString& serial : items)
            db.exec(QStringLiteral("delete from qmv_tkc where g_sn=? and t_xlh=?"), { goods, serial });
    });
}

void deleteXlhCk(Session& session, const QString& goods, const QString& warehouse, const QString& serials)
{
    changeSerials(session, serials, [&](Db& db, const QStringList& items) {
        for (const QString& serial : items)
            db.exec(QStringLiteral("delete from qmv_tkc where g_sn=? and ck_sn=? and t_xlh=?"),
                { goods, warehouse, serial });
    });
}

QString findXlhNotInKc(Session& session, const QString& serials, const QString& goods, const QString& warehouse)
{
    return itemsFailing(session.db(), serials,
        QStringLiteral("select g_sn from qmv_tkc where g_sn=? and ck_sn=? and t_sl=1 and t_xlh=?"),
        { goods, warehouse }, true);
}

QString findXlhNotSold(Session& session, const QString& serials, const QString& goods, const QString& warehouse)
{
    // A row with t_sl=0 is required, so a serial unknown in the warehouse is reported just like
    // one still in stock.
    return itemsFailing(session.db(), serials,
        QStringLiteral("select g_sn from qmv_tkc where g_sn=? and ck_sn=? and t_sl=0 and t_xlh=?"),
        { goods, warehouse }, true);
}

QString findXlhUsed(Session& session, const QString& serials, const QString& goods)
{
    return itemsFailing(
        session.db(), serials, QStringLiteral("select g_sn from qmv_tkc where g_sn=? and t_xlh=?"), { goods }, false);
}

QString serialMemoText(const QString& memo)
{
    QString text = memo;
    // CR LF pairs are reduced first; replacing lone CRs before them would turn one break into two.
    text.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), kCrLf);
}

QString getFirstKcXlh(Session& session, const QString& goods, const QString& warehouse)
{
    // Age is judged by the order of insertion (id), not by t_jhrq.
    return session.db().value(
        QStringLiteral("select t_xlh from qmv_tkc where t_sl>=1 and ck_sn=? and g_sn=? order by id limit 1"),
        { warehouse, goods });
}

} // namespace kav
