#include "frontdesk/wxgl_editor.h"

#include "core/codes.h"
#include "core/db/db.h"
#include "core/lookups.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/schema/schema_catalog.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "frontdesk/wxgl_orders.h"

#include <QDateTime>
#include <QRegularExpression>

namespace kav {

namespace {

namespace t = wxgl_texts;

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

RepairOrderFields RepairOrderEditor::load(const QString& number) const
{
    RepairOrderFields f;
    const Rows r = s_.db().rows(QStringLiteral("select a.*,b.kh_name from qmv_wxd a left join qmv_khxx b on "
                                               "b.kh_sn=a.kh_sn where a.gl_djh=? order by a.id limit 1"),
        { number });
    if (r.empty())
        return f;
    auto tx = [&](const char* c) { return r.text(0, QString::fromUtf8(c)); };
    auto nm = [&](const char* c) { return r.number(0, QString::fromUtf8(c)); };
    f.id = r.integer(0, "id");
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
    QString oldNumber;
    if (f.id != 0) {
        // Deleted on another PC meanwhile: nothing to update. Picked up or
        // cancelled there, it is archived: a picked-up order's fees are
        // posted, and changed here they would no longer agree with the
        // postings; the order is refused, not written.
        const Rows r = db.rows(QStringLiteral("select gl_djh,wx_status from qmv_wxd where id=?"), { f.id });
        if (r.empty()) {
            p_.info(t::gone);
            return Result::Refused;
        }
        if (r.integer(0, "wx_status") != 0) {
            p_.info(t::notOpen);
            return Result::Refused;
        }
        oldNumber = r.text(0, "gl_djh");
    }
    // A number another order took meanwhile gives way to the next one of the date.
    if (f.number != oldNumber && numberTaken(f.number, f.id))
        f.number = numberFor(f.date);

    const QString when = f.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + QTime::currentTime().toString(QStringLiteral("HH:mm"));
    Params values { f.number, clean(f.customerName), f.customer, f.warehouse, when, f.pjfy, f.gsje, f.wxfy, f.hjfy,
        f.sfje, clean(f.note), f.clerk, clean(f.spmc), clean(f.ggxh), clean(f.lxr), clean(f.tele), clean(f.address),
        f.bxlx.trimmed(), f.wxlx.trimmed(), f.gdlx.trimmed(), clean(f.gzms), clean(f.wxqk), clean(f.cppz),
        clean(f.sjfj), toSafeText(f.bxqx), f.wxcs, f.gmrq.trimmed(), clean(f.wxry), f.account, clean(f.bxdh),
        clean(f.clmc), clean(f.wxrdh), clean(f.jsrq), f.clje, f.jszt };
    const QString columns = QStringLiteral(
        "gl_djh,wx_khmc,kh_sn,ck_sn,wx_wxrq,wx_pjfy,wx_gsje,wx_wxfy,wx_hjfy,wx_sfje,wx_note,u_sn,wx_spmc,wx_ggxh,"
        "wx_lxr,wx_tele,wx_address,wx_bxlx,wx_wxlx,wx_gdlx,wx_gzms,wx_wxqk,wx_cppz,wx_sjfj,wx_bxqx,wx_wxcs,wx_gmrq,"
        "wx_wxry,wx_kmmc,wx_bxdh,wx_clmc,wx_wxrdh,wx_jsrq,wx_clje,wx_jszt");
    refuseTextsBeyondTheirColumns(columns.split(QLatin1Char(',')), values);
    if (f.id == 0) {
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
        saveLog(s_, QStringLiteral("增加维修单单：") + f.number);
    } else {
        QStringList sets;
        for (const QString& c : columns.split(QLatin1Char(',')))
            sets << c + QStringLiteral("=?");
        values.push_back(f.id);
        db.exec(QStringLiteral("update qmv_wxd set %1 where id=?").arg(sets.join(QLatin1Char(','))), values);
        // The lines follow the header to a new number only now that it is saved.
        if (f.number != oldNumber)
            db.exec(QStringLiteral("update qmv_wxsp set gl_djh=? where gl_djh=?"), { f.number, oldNumber });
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
    // written; the changes saved above stay and the dialog closes.
    if (!RepairOrders(s_, p_).stillShown(f.number, DocShown::Pending, &p_))
        return Result::Saved;
    db.exec(QStringLiteral("update qmv_wxd set wx_jszt=?,wx_zt=?,wx_status=2,wx_chkrq=?,wx_checker=? where id=?"),
        { t::settleNone, t::stateCancelled, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
            s_.login.a_name, f.id });
    archive.commit();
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
