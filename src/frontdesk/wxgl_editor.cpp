#include "frontdesk/wxgl_editor.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/schema/schema_catalog.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "frontdesk/wxgl_orders.h"
#include "posting/approval/approval_frame.h"
#include "posting/ledger/ledger_number.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace kav {

namespace {

namespace t = wxgl_texts;
using approval::num;

const QString kTable = QStringLiteral("qmv_wxd");
const QString kColumn = QStringLiteral("gl_djh");

QString clean(const QString& v)
{
    return toSafeText(v.trimmed());
}

// A text longer than its column is refused as the statement that writes it
// would be refused: the order is not saved and the error is shown. Neither
// engine holds a text column to its declared width, so the width is read
// from the table's definition here; stored longer, the text would pass
// beyond what its column holds.
void refuseTextsBeyondTheirColumns(const QStringList& columns, const Params& values)
{
    static const QRegularExpression width(
        QStringLiteral("^n?varchar\\s*\\(\\s*(\\d+)\\s*\\)$"), QRegularExpression::CaseInsensitiveOption);
    const TableDef& table = SchemaCatalog::accountSet().table(kTable);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (values[size_t(i)].typeId() != QMetaType::QString)
            continue;
        for (const ColumnDef& c : table.columns) {
            if (c.name.compare(columns[i], Qt::CaseInsensitive) != 0)
                continue;
            const QRegularExpressionMatch m = width.match(c.type);
            const int room = m.hasMatch() ? m.captured(1).toInt() : -1;
            if (room >= 0 && values[size_t(i)].toString().size() > room)
                throw DbError(QStringLiteral("value too long for column %1.%2 of type %3").arg(kTable, c.name, c.type));
        }
    }
}

} // namespace

RepairOrderEditor::RepairOrderEditor(Session& session, Prompt& prompt)
    : s_(session)
    , p_(prompt)
{ }

QString RepairOrderEditor::numberFor(const QDate& date) const
{
    return getNewDjhByDate(s_, kTable, kColumn, kPrefix, date.toString(QStringLiteral("yyyy-MM-dd")));
}

RepairOrderFields RepairOrderEditor::newOrder() const
{
    RepairOrderFields f;
    const QDate today = QDate::currentDate();
    f.date = today;
    f.number = numberFor(today);
    f.bxlx = QStringLiteral("非保修");
    f.wxlx = QStringLiteral("送修");
    f.gdlx = QStringLiteral("新工单");
    f.bxqx = QStringLiteral("三个月");
    f.wxcs = 1;
    f.gmrq = today.addDays(-30).toString(QStringLiteral("yyyy-MM-dd"));
    f.zt = t::stateOpen;
    f.jszt = t::unsettled;
    f.enteredBy = s_.login.a_name;
    f.customer = getDefaultKhSn(s_);
    f.customerName = getDefaultKhName(s_);
    const Rows kh = s_.db().rows(QStringLiteral("select * from qmv_khxx where kh_sn=?"), { f.customer });
    if (!kh.empty()) {
        f.lxr = kh.text(0, "kh_lxr");
        f.address = kh.text(0, "kh_address");
        f.tele = kh.text(0, "kh_tele");
    }
    const ComboList w = warehouses();
    if (!w.empty())
        f.warehouse = w.front().code;
    const ComboList a = accounts();
    if (!a.empty())
        f.account = a.front().text;
    const ComboList tech = phrases(5);
    if (!tech.empty())
        f.wxry = tech.front().text;
    return f;
}

const QStringList RepairOrderEditor::kColumns = { QStringLiteral("gl_djh"), QStringLiteral("wx_khmc"),
    QStringLiteral("kh_sn"), QStringLiteral("ck_sn"), QStringLiteral("wx_wxrq"), QStringLiteral("wx_pjfy"),
    QStringLiteral("wx_gsje"), QStringLiteral("wx_wxfy"), QStringLiteral("wx_hjfy"), QStringLiteral("wx_sfje"),
    QStringLiteral("wx_note"), QStringLiteral("u_sn"), QStringLiteral("wx_spmc"), QStringLiteral("wx_ggxh"),
    QStringLiteral("wx_lxr"), QStringLiteral("wx_tele"), QStringLiteral("wx_address"), QStringLiteral("wx_bxlx"),
    QStringLiteral("wx_wxlx"), QStringLiteral("wx_gdlx"), QStringLiteral("wx_gzms"), QStringLiteral("wx_wxqk"),
    QStringLiteral("wx_cppz"), QStringLiteral("wx_sjfj"), QStringLiteral("wx_bxqx"), QStringLiteral("wx_wxcs"),
    QStringLiteral("wx_gmrq"), QStringLiteral("wx_wxry"), QStringLiteral("wx_kmmc"), QStringLiteral("wx_bxdh"),
    QStringLiteral("wx_clmc"), QStringLiteral("wx_wxrdh"), QStringLiteral("wx_jsrq"), QStringLiteral("wx_clje"),
    QStringLiteral("wx_jszt"), QStringLiteral("wx_zt"), QStringLiteral("wx_status") };

RepairOrderFields RepairOrderEditor::load(const QString& number) const
{
    return fieldsOf(s_.db().rows(QStringLiteral("select a.*,b.kh_name from qmv_wxd a left join qmv_khxx b on "
                                                "b.kh_sn=a.kh_sn where a.gl_djh=? order by a.id limit 1"),
        { number }));
}

RepairOrderFields RepairOrderEditor::loadId(qint64 id) const
{
    return fieldsOf(s_.db().rows(
        QStringLiteral("select a.*,b.kh_name from qmv_wxd a left join qmv_khxx b on b.kh_sn=a.kh_sn where a.id=?"),
        { id }));
}

RepairOrderFields RepairOrderEditor::fieldsOf(const Rows& r) const
{
    RepairOrderFields f;
    if (r.empty())
        return f;
    auto tx = [&](const char* c) { return r.text(0, QString::fromUtf8(c)); };
    auto nm = [&](const char* c) { return r.number(0, QString::fromUtf8(c)); };
    f.id = r.integer(0, "id");
    f.shown = shownOf(r, 0, kTable, kColumns);
    f.number = tx("gl_djh");
    f.date = QDate::fromString(tx("wx_wxrq").left(10), QStringLiteral("yyyy-MM-dd"));
    f.customer = tx("kh_sn");
    f.customerName = tx("kh_name");
    f.lxr = tx("wx_lxr");
    f.tele = tx("wx_tele");
    f.address = tx("wx_address");
    f.spmc = tx("wx_spmc");
    f.ggxh = tx("wx_ggxh");
    f.gzms = tx("wx_gzms");
    f.bxlx = tx("wx_bxlx");
    f.wxlx = tx("wx_wxlx");
    f.gdlx = tx("wx_gdlx");
    f.bxqx = tx("wx_bxqx");
    f.wxcs = int(r.integer(0, "wx_wxcs"));
    f.gmrq = tx("wx_gmrq");
    f.cppz = tx("wx_cppz");
    f.sjfj = tx("wx_sjfj");
    f.wxqk = tx("wx_wxqk");
    f.wxry = tx("wx_wxry");
    f.wxrdh = tx("wx_wxrdh");
    f.bxdh = tx("wx_bxdh");
    f.warehouse = tx("ck_sn");
    f.clerk = tx("u_sn");
    f.account = tx("wx_kmmc");
    f.pjfy = nm("wx_pjfy");
    f.gsje = nm("wx_gsje");
    f.wxfy = nm("wx_wxfy");
    f.clje = nm("wx_clje");
    f.hjfy = nm("wx_hjfy");
    f.sfje = nm("wx_sfje");
    f.clmc = tx("wx_clmc");
    f.zt = tx("wx_zt");
    f.jszt = tx("wx_jszt");
    f.jsrq = tx("wx_jsrq");
    f.note = tx("wx_note");
    f.enteredBy = tx("a_name");
    return f;
}

void RepairOrderEditor::recomputeTotal(RepairOrderFields& f)
{
    f.hjfy = f.wxfy + f.pjfy + f.clje + f.gsje;
    f.sfje = f.hjfy;
}

bool RepairOrderEditor::numberTaken(const QString& number, qint64 ownId) const
{
    // Any other order under the number, or lines of another order left under it.
    Db& db = s_.db();
    if (!db.value(QStringLiteral("select id from qmv_wxd where gl_djh=? and id<>? limit 1"), { number, ownId })
             .isEmpty())
        return true;
    return isDjhUsedByOther(s_, kTable, kColumn, number);
}

RepairOrderEditor::Result RepairOrderEditor::save(RepairOrderFields& f)
{
    if (f.spmc.trimmed().isEmpty()) {
        p_.info(QStringLiteral("维修产品不能为空！"));
        return Result::Refused;
    }
    if (f.customerName.trimmed().isEmpty()) {
        p_.info(QStringLiteral("客户名称不能为空！"));
        return Result::Refused;
    }
    const bool cancel = f.zt.trimmed() == t::stateCancelled;

    Db& db = s_.db();
    // One transaction: a failure after the header would leave a new order
    // without its log line, or a renumbered one apart from its lines.
    Transaction tx(db);
    if (f.id != 0) {
        const Result changed = change(f);
        if (changed != Result::Saved)
            return changed;
    } else {
        // A number another order took meanwhile gives way to the next one of the date.
        if (numberTaken(f.number, 0))
            f.number = numberFor(f.date);
        const QString when = f.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
            + QTime::currentTime().toString(QStringLiteral("HH:mm"));
        Params values { f.number, clean(f.customerName), f.customer, f.warehouse, when, f.pjfy, f.gsje, f.wxfy,
            f.hjfy, f.sfje, clean(f.note), f.clerk, clean(f.spmc), clean(f.ggxh), clean(f.lxr), clean(f.tele),
            clean(f.address), f.bxlx.trimmed(), f.wxlx.trimmed(), f.gdlx.trimmed(), clean(f.gzms), clean(f.wxqk),
            clean(f.cppz), clean(f.sjfj), toSafeText(f.bxqx), f.wxcs, f.gmrq.trimmed(), clean(f.wxry), f.account,
            clean(f.bxdh), clean(f.clmc), clean(f.wxrdh), clean(f.jsrq), f.clje, f.jszt };
        const QString columns = QStringLiteral(
            "gl_djh,wx_khmc,kh_sn,ck_sn,wx_wxrq,wx_pjfy,wx_gsje,wx_wxfy,wx_hjfy,wx_sfje,wx_note,u_sn,wx_spmc,wx_ggxh,"
            "wx_lxr,wx_tele,wx_address,wx_bxlx,wx_wxlx,wx_gdlx,wx_gzms,wx_wxqk,wx_cppz,wx_sjfj,wx_bxqx,wx_wxcs,"
            "wx_gmrq,wx_wxry,wx_kmmc,wx_bxdh,wx_clmc,wx_wxrdh,wx_jsrq,wx_clje,wx_jszt");
        refuseTextsBeyondTheirColumns(columns.split(QLatin1Char(',')), values);
        // The number of a pickup's sale stays unwritten until a pickup.
        values.insert(
            values.end(), { s_.login.a_name, f.zt, t::notTaken, 0, QString(), QString(), QString(), QString(), 1 });
        QStringList marks;
        for (size_t i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("insert into qmv_wxd (%1,a_name,wx_zt,wx_qz,wx_status,wx_checker,wx_chkrq,wx_qjrq,"
                               "gl_djh2,wx_jsfs) values (%2)")
                    .arg(columns, marks.join(QLatin1Char(','))),
            values);
        f.id = db.insertId();
        f.enteredBy = s_.login.a_name;
        f.shown = readShown(db, kTable, f.id, kColumns);
        saveLog(s_, QStringLiteral("增加维修单单：") + f.number);
    }
    tx.commit();
    if (!cancel)
        return Result::Saved;
    // The order is saved and logged before the question; No leaves it open.
    if (!p_.ask(t::askCancel))
        return Result::SavedOpen;
    Transaction archive(db);
    // Picked up or deleted on another PC while the question was open: a
    // picked-up order turned cancelled would keep its posted payment and parts
    // sale under an order that says nothing was done. Told, nothing more
    // written; the changes saved above stay and the dialog closes. The order
    // is the one saved, by its id: another under its number is another order.
    const ShownRow now = readShown(db, kTable, f.id, { QStringLiteral("wx_status") });
    if (now.isNull() || now.value(QStringLiteral("wx_status")) != QLatin1String("0")) {
        p_.info(now.isNull() ? t::gone : t::notOpen);
        return Result::Saved;
    }
    db.exec(QStringLiteral("update qmv_wxd set wx_jszt=?,wx_zt=?,wx_status=2,wx_chkrq=?,wx_checker=? where id=?"),
        { t::settleNone, t::stateCancelled, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
            s_.login.a_name, f.id });
    archive.commit();
    return Result::Saved;
}

// A change of a stored order, inside the save's transaction. The editor
// writes back every box it shows, so written as it stands a change would put
// back what the editor read over what another PC changed since: a line added
// there raises the fees, and the editor's old fees written over them would
// leave the pickup selling the parts for a receivable that does not count
// them. So only the columns the operator changed are written; one that
// another PC changed too (to something else) refuses the change, as does a
// fee typed over fees that changed meanwhile; the fees of the lines and the
// total are taken from the order's lines as they are now.
RepairOrderEditor::Result RepairOrderEditor::change(RepairOrderFields& f)
{
    Db& db = s_.db();
    const QString dateFormat = QStringLiteral("yyyy-MM-dd");
    const ShownRow now = readShown(db, kTable, f.id, kColumns);
    // Deleted on another PC meanwhile: nothing to update. Picked up or
    // cancelled there, it is archived: a picked-up order's fees are
    // posted, and changed here they would no longer agree with the
    // postings; the order is refused, not written.
    if (now.isNull()) {
        p_.info(t::gone);
        return Result::Gone;
    }
    if (now.value(QStringLiteral("wx_status")) != QLatin1String("0")) {
        p_.info(t::notOpen);
        return Result::Gone;
    }
    const ShownRow& read = f.shown.isNull() ? now : f.shown;
    const QString readDate = read.value(QStringLiteral("wx_wxrq")).left(10);
    const bool dateMoved = f.date.toString(dateFormat) != readDate;

    ColumnValues values { { QStringLiteral("wx_khmc"), clean(f.customerName) }, { QStringLiteral("kh_sn"), f.customer },
        { QStringLiteral("ck_sn"), f.warehouse }, { QStringLiteral("wx_wxfy"), f.wxfy },
        { QStringLiteral("wx_sfje"), f.sfje }, { QStringLiteral("wx_note"), clean(f.note) },
        { QStringLiteral("u_sn"), f.clerk }, { QStringLiteral("wx_spmc"), clean(f.spmc) },
        { QStringLiteral("wx_ggxh"), clean(f.ggxh) }, { QStringLiteral("wx_lxr"), clean(f.lxr) },
        { QStringLiteral("wx_tele"), clean(f.tele) }, { QStringLiteral("wx_address"), clean(f.address) },
        { QStringLiteral("wx_bxlx"), f.bxlx.trimmed() }, { QStringLiteral("wx_wxlx"), f.wxlx.trimmed() },
        { QStringLiteral("wx_gdlx"), f.gdlx.trimmed() }, { QStringLiteral("wx_gzms"), clean(f.gzms) },
        { QStringLiteral("wx_wxqk"), clean(f.wxqk) }, { QStringLiteral("wx_cppz"), clean(f.cppz) },
        { QStringLiteral("wx_sjfj"), clean(f.sjfj) }, { QStringLiteral("wx_bxqx"), toSafeText(f.bxqx) },
        { QStringLiteral("wx_wxcs"), f.wxcs }, { QStringLiteral("wx_gmrq"), f.gmrq.trimmed() },
        { QStringLiteral("wx_wxry"), clean(f.wxry) }, { QStringLiteral("wx_kmmc"), f.account },
        { QStringLiteral("wx_bxdh"), clean(f.bxdh) }, { QStringLiteral("wx_clmc"), clean(f.clmc) },
        { QStringLiteral("wx_wxrdh"), clean(f.wxrdh) }, { QStringLiteral("wx_jsrq"), clean(f.jsrq) },
        { QStringLiteral("wx_clje"), f.clje }, { QStringLiteral("wx_jszt"), f.jszt } };
    if (dateMoved)
        values.push_back({ QStringLiteral("gl_djh"), f.number });

    static const QStringList typedFees { QStringLiteral("wx_wxfy"), QStringLiteral("wx_clje"),
        QStringLiteral("wx_sfje") };
    // The fees as this editor ends with them: a typed fee is made on these.
    const ColumnValues fees { { QStringLiteral("wx_wxfy"), f.wxfy }, { QStringLiteral("wx_pjfy"), f.pjfy },
        { QStringLiteral("wx_gsje"), f.gsje }, { QStringLiteral("wx_clje"), f.clje },
        { QStringLiteral("wx_hjfy"), f.hjfy }, { QStringLiteral("wx_sfje"), f.sfje } };
    bool conflict = false;
    bool feeTyped = false;
    for (const auto& [col, v] : values) {
        if (sameAsShown(v, read.value(col)))
            continue; // not changed here
        feeTyped = feeTyped || typedFees.contains(col);
        if (now.value(col) != read.value(col) && !sameAsShown(v, now.value(col)))
            conflict = true;
    }
    const bool feesMoved = std::any_of(fees.begin(), fees.end(), [&](const auto& fee) {
        return now.value(fee.first) != read.value(fee.first) && !sameAsShown(fee.second, now.value(fee.first));
    });
    if (feeTyped && feesMoved)
        conflict = true;
    // A new date moves the order to a new number: not over a date or number
    // another PC gave it meanwhile.
    if (dateMoved
        && (now.value(QStringLiteral("wx_wxrq")).left(10) != readDate
            || now.value(QStringLiteral("gl_djh")) != read.value(QStringLiteral("gl_djh"))))
        conflict = true;
    if (conflict) {
        p_.info(kRowChanged);
        return Result::Changed;
    }

    const QString oldNumber = now.value(QStringLiteral("gl_djh"));
    if (dateMoved && f.number != oldNumber && numberTaken(f.number, f.id)) {
        f.number = numberFor(f.date);
        values.back().second = f.number;
    }
    const QString number = dateMoved ? f.number : oldNumber;
    // Every change rewrites the time of the order's date, on the date chosen
    // here or, left as it was, on the one stored.
    const QString day = dateMoved ? f.date.toString(dateFormat) : now.value(QStringLiteral("wx_wxrq")).left(10);
    values.push_back({ QStringLiteral("wx_wxrq"),
        day + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm")) });
    QStringList columns;
    Params params;
    for (const auto& [col, v] : values) {
        columns << col;
        params.push_back(v);
    }
    refuseTextsBeyondTheirColumns(columns, params);
    updateChanged(db, read, values);
    // The lines follow the header to a new number only now that it is saved.
    if (number != oldNumber)
        db.exec(QStringLiteral("update qmv_wxsp set gl_djh=? where gl_djh=?"), { number, oldNumber });

    const QString sum = QStringLiteral("select coalesce(sum(wx_zje),0) from qmv_wxsp where wx_pj=? and gl_djh=?");
    const double parts = num(db.value(sum, { 0, number }));
    const double labour = num(db.value(sum, { 1, number }));
    const Rows entered = db.rows(QStringLiteral("select wx_wxfy,wx_clje from qmv_wxd where id=?"), { f.id });
    const double total
        = generalNumber(entered.number(0, "wx_wxfy") + parts + labour + entered.number(0, "wx_clje"));
    // The amount received follows a total that moved, unless it was typed here.
    const bool receivedTyped = !sameAsShown(f.sfje, read.value(QStringLiteral("wx_sfje")));
    const bool totalMoved = !sameAsShown(total, now.value(QStringLiteral("wx_hjfy")));
    db.exec(QStringLiteral("update qmv_wxd set wx_pjfy=?,wx_gsje=?,wx_hjfy=? where id=?"),
        { parts, labour, total, f.id });
    if (!receivedTyped && totalMoved)
        db.exec(QStringLiteral("update qmv_wxd set wx_sfje=? where id=?"), { total, f.id });

    const RepairOrderFields stored = loadId(f.id);
    f.shown = stored.shown;
    f.number = stored.number;
    f.pjfy = stored.pjfy;
    f.gsje = stored.gsje;
    f.hjfy = stored.hjfy;
    f.sfje = stored.sfje;
    return Result::Saved;
}

ComboList RepairOrderEditor::warehouses() const
{
    if (s_.settings.warehouseBinding() && !s_.isAdminRole())
        return setComListWhere(s_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), QStringLiteral("where ck_asn like ?"), {},
            { QLatin1Char('%') + s_.login.a_sn + QLatin1Char('%') });
    return setComList(
        s_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
}

ComboList RepairOrderEditor::clerks() const
{
    return setUserList(s_, QStringLiteral("u_xs"));
}

ComboList RepairOrderEditor::accounts() const
{
    return setComList(
        s_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"));
}

ComboList RepairOrderEditor::phrases(int list) const
{
    return setVclComItemsWhere(s_, QStringLiteral("qmv_wxcs"), QStringLiteral("cs_name"), QStringLiteral("id"),
        QStringLiteral("where cs_flag=?"), { QString::number(list) });
}

} // namespace kav
