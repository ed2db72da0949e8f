#include "posting/documents/serial_choice.h"

#include "core/session.h"
#include "core/text_helpers.h"

#include <QRegularExpression>
#include <QStringList>

namespace kav {

SerialChoice::SerialChoice(Session& session, QString goods, QString warehouse, Listing listing)
    : s_(session)
    , goods_(std::move(goods))
    , warehouse_(std::move(warehouse))
    , listing_(listing)
{ }

QString SerialChoice::condition() const
{
    switch (listing_) {
    case Listing::InStock:
        return QStringLiteral("g_sn=? and ck_sn=? and t_sl>0");
    case Listing::InStockMarked:
        return QStringLiteral("g_sn=? and ck_sn=? and t_sl=1");
    case Listing::GoneOut:
        break;
    }
    return QStringLiteral("g_sn=? and ck_sn=? and t_sl=0");
}

void SerialChoice::open(Opening how)
{
    switch (how) {
    case Opening::ClearWarehouse:
        clearTicks();
        break;
    case Opening::ClearEveryWarehouse:
        s_.db().exec(QStringLiteral("update qmv_tkc set t_sele=0 where g_sn=?"), { goods_ });
        break;
    case Opening::TickEveryWarehouse:
        s_.db().exec(QStringLiteral("update qmv_tkc set t_sele=1 where g_sn=?"), { goods_ });
        break;
    }
}

void SerialChoice::clearTicks()
{
    s_.db().exec(QStringLiteral("update qmv_tkc set t_sele=0 where g_sn=? and ck_sn=?"), { goods_, warehouse_ });
}

SqlQuery SerialChoice::listQuery() const
{
    return { QStringLiteral("select id,t_sele,t_xlh from qmv_tkc where %1 order by id").arg(condition()),
        { goods_, warehouse_ } };
}

FilterGroup SerialChoice::search(const QString& key)
{
    return FilterGroup::search({ QStringLiteral("t_xlh") }, key);
}

void SerialChoice::setTick(qint64 id, bool on)
{
    // Only a serial of this list: the id comes from the window.
    s_.db().exec(QStringLiteral("update qmv_tkc set t_sele=%1 where id=? and %2").arg(on ? 1 : 0).arg(condition()),
        { id, goods_, warehouse_ });
}

QString SerialChoice::take(const QString& memo, const FilterGroup& filter)
{
    const SqlQuery q = listQuery();
    GridQuery list(s_.db());
    list.setSql(q.sql, q.params);
    list.setFilter(filter);
    const Rows rows = list.all();
    QStringList lines;
    for (const QString& l : memo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!l.trimmed().isEmpty())
            lines << l.trimmed();
    // A serial counts as there when it is a whole line of the memo, not a part
    // of a longer one ("12" is still taken beside "123"): tested as a part of
    // the memo's text, a ticked serial would be dropped without a word while
    // its tick is cleared, and the line would miss a serial the operator chose.
    QStringList kept = lines;
    Params ticked;
    for (int r = 0; r < rows.size(); ++r) {
        if (!isTrueValue(rows.text(r, "t_sele")))
            continue;
        ticked.push_back(rows.raw(r, "id"));
        const QString serial = rows.text(r, "t_xlh").trimmed();
        if (!serial.isEmpty() && !kept.contains(serial))
            kept << serial;
    }
    if (!ticked.empty()) {
        Transaction tx(s_.db());
        for (const QVariant& id : ticked)
            s_.db().exec(QStringLiteral("update qmv_tkc set t_sele=0 where id=?"), { id });
        tx.commit();
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace kav
