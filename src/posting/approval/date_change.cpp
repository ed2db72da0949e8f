#include "posting/approval/date_change.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "posting/kinds/doc_state.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/stock_checks.h"

#include <QDate>
#include <QTime>

#include <stdexcept>

namespace kav {

namespace {

QString nowHm()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

// The kind of a number when it moves the way `how` says; nullptr otherwise.
const PostingKind* movable(const QString& number, DateChange how)
{
    const PostingKind* k = findPostingKind(number.left(2));
    return k && k->dateChange == how ? k : nullptr;
}

// Renames header and lines of a pending document, taking a newer number of
// the day when another operator holds the proposed one, and writes `values`
// into its header: with `shown` (what the dialog read of the header row)
// only those the operator changed, refused when another PC changed one of
// them too. Returns the number used; empty (nothing written, `prompt` told
// why) when the document is no longer the pending one shown: another copy
// approved it while the dialog was open (its posting stays under its
// number), deleted it (its number would be given to the lines of nobody),
// or deleted it and saved a newer one under its number.
QString renameDocument(Session& s, Prompt* prompt, const PostingKind& k, const DocRef& old, QString newNumber,
    const QString& dateText, bool renumberWhenTaken, const ShownRow& shown, const ColumnValues& values)
{
    Db& db = s.db();
    const QString& lines = k.lineTable;
    const QString& oldNumber = old.number;
    if (!docStillShown(s, { k.headerTable, k.statusCol }, old, DocShown::Pending, prompt))
        return QString();
    if (!shown.isNull() && !headerEditHolds(s, prompt, shown, values))
        return QString();
    if (renumberWhenTaken && isDjhUsedByOther(s, lines, QStringLiteral("gl_djh"), newNumber))
        newNumber = getNewDjhByDate(s, lines, QStringLiteral("gl_djh"), k.code, dateText);
    if (!shown.isNull()) {
        updateChanged(db, shown, ColumnValues { { QStringLiteral("gl_djh"), newNumber } } + values);
    } else {
        QStringList sets { QStringLiteral("gl_djh=?") };
        Params p { newNumber };
        for (const auto& [col, v] : values) {
            sets << col + QStringLiteral("=?");
            p.push_back(v);
        }
        p.push_back(oldNumber);
        db.exec(QStringLiteral("update %1 set %2 where gl_djh=?").arg(k.headerTable, sets.join(QLatin1Char(','))), p);
        if (db.changes() == 0)
            return QString();
    }
    if (newNumber != oldNumber)
        db.exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(lines), { newNumber, oldNumber });
    return newNumber;
}

} // namespace

QString dateChangeLineTable(const QString& prefix)
{
    const PostingKind* k = findPostingKind(prefix);
    return k && k->dateChange != DateChange::None ? k->lineTable : QString();
}

DocumentDateStep::DocumentDateStep(
    Session& session, Prompt& prompt, const QString& initialNumber, const QString& initialDay, const QString& lineTable)
    : s_(session)
    , prompt_(prompt)
    , initialNumber_(initialNumber)
    , initialDay_(initialDay)
    , lineTable_(lineTable)
    , number_(initialNumber)
    , day_(initialDay)
{ }

bool DocumentDateStep::dateChanged(const QString& day, const QString& today)
{
    if (day == initialDay_) {
        day_ = day;
        number_ = initialNumber_;
        return true;
    }
    const QString now = today.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : today;
    if (day > now) {
        const QString q = QStringLiteral("您选择的日期：") + day + QStringLiteral("，") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("大于计算机的当前日期：") + now + QStringLiteral("，") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("确认继续吗？");
        if (!prompt_.ask(q)) {
            // Picker and number go back together: a number proposed for an
            // earlier pick must not stay beside the document's own day.
            day_ = initialDay_;
            number_ = initialNumber_;
            return false;
        }
    }
    day_ = day;
    if (!lineTable_.isEmpty())
        number_ = getNewDjhByDate(s_, lineTable_, QStringLiteral("gl_djh"), initialNumber_.left(2), day);
    return true;
}

QString moveStockDocument(Session& session, const DocRef& old, const QString& newNumber, const QString& day,
    const QString& note, Prompt* prompt, const std::optional<QString>& shownNote)
{
    const QString& oldNumber = old.number;
    const PostingKind* k = movable(oldNumber, DateChange::Plain);
    if (!k)
        throw std::invalid_argument("moveStockDocument: not a movable number " + oldNumber.toStdString());
    const QString dateText = k->movesDayOnly ? day : day + QLatin1Char(' ') + nowHm();
    // One transaction: changed step by step, a failure part way would leave
    // the header under its new number or date and its lines or ledger rows
    // under the old ones.
    Transaction tx(session.db());
    // The note as the list showed it: written back unchanged, it would undo
    // another PC's change of it.
    ShownRow shown;
    if (shownNote && old.id > 0) {
        shown.table = k->headerTable;
        shown.key = old.id;
        shown.cols = QStringList { k->noteCol };
        shown.values = QStringList { *shownNote };
    }
    const QString moved = renameDocument(session, prompt, *k, old, newNumber, dateText, true, shown,
        { { k->dateCol, dateText }, { k->noteCol, toSafeName(note.trimmed()).left(200) } });
    if (moved.isEmpty())
        return QString();
    tx.commit();
    return moved;
}

namespace {

ModiDateLy::Header loadLyHeader(Session& s, const QString& number, qint64 docId, ShownRow& shown)
{
    ModiDateLy::Header h;
    h.number = number;
    h.kind = number.left(2);
    const PostingKind* k = movable(number, DateChange::WithPlaces);
    if (!k)
        return h;
    const Rows r = s.db().rows(
        QStringLiteral("select a.id,a.gl_djh,a.%4,a.ck_sn,a.de_sn,a.u_sn,a.%2,a.%3,a.%2 as rq,a.%3 as note,b.ck_name,"
                       "c.de_name,d.u_name from %1 a "
                       "left join qmv_ckxx b on a.ck_sn=b.ck_sn left join qmv_dept c on a.de_sn=c.de_sn "
                       "left join qmv_user d on a.u_sn=d.u_sn where a.gl_djh=? order by a.id limit 1")
            .arg(k->headerTable, k->dateCol, k->noteCol, k->statusCol),
        { number });
    // The row the opener's list showed, or none: a newer document under the
    // number is not the one the operator chose.
    if (r.empty() || (docId > 0 && r.integer(0, "id") != docId))
        return h;
    shown = shownOf(r, 0, k->headerTable,
        { QStringLiteral("gl_djh"), k->statusCol, QStringLiteral("ck_sn"), QStringLiteral("de_sn"),
            QStringLiteral("u_sn"), k->dateCol, k->noteCol });
    auto t = [&](const char* c) { return r.text(0, QString::fromUtf8(c)); };
    h.dateTime = t("rq");
    h.day = h.dateTime.left(10);
    h.ckSn = t("ck_sn");
    h.ckName = t("ck_name");
    h.deSn = t("de_sn");
    h.deName = t("de_name");
    h.uSn = t("u_sn");
    h.uName = t("u_name");
    h.note = t("note");
    return h;
}

} // namespace

ModiDateLy::ModiDateLy(Session& session, Prompt& prompt, const QString& number, qint64 docId)
    : s_(session)
    , prompt_(prompt)
    , head_(loadLyHeader(session, number, docId, shown_))
    , found_(!head_.dateTime.isEmpty())
    , step_(session, prompt, number, head_.day, [&] {
        // Kinds the places dialog only numbers propose numbers all the same.
        const PostingKind* k = findPostingKind(head_.kind);
        const bool numbered
            = k && (k->dateChange == DateChange::WithPlaces || k->dateChange == DateChange::NumberedWithPlaces);
        return numbered ? k->lineTable : QString();
    }())
{ }

ComboList dateChangeWarehouses(Session& s)
{
    if (!s.settings.warehouseBinding() || s.isAdminRole())
        return setComList(
            s, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    return setComListWhere(s, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
        QStringLiteral("id"), QStringLiteral("where instr(ck_asn, ?) > 0"), {}, { s.login.a_sn });
}

bool shortageAllows(Session& s, Prompt& prompt, const QString& message)
{
    if (message.isEmpty())
        return true;
    if (s.settings.cs_kc())
        return prompt.ask(message);
    prompt.info(message);
    return false;
}

ComboList ModiDateLy::warehouses() const
{
    return dateChangeWarehouses(s_);
}

ComboList ModiDateLy::departments() const
{
    return setComList(
        s_, QStringLiteral("qmv_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"), QStringLiteral("id"));
}

ComboList ModiDateLy::handlers() const
{
    return setUserList(s_, QStringLiteral("u_xs"));
}

bool ModiDateLy::stockAllows(const PostingKind& k, const QString& warehouse)
{
    if (k.moveNeedsGoodsInWarehouse) {
        const QString missing
            = s_.db().value(QStringLiteral("select g_sn from %1 where gl_djh=? and g_sn not in "
                                           "(select g_sn from qmv_kcsp where ck_sn=?) order by id limit 1")
                                .arg(k.lineTable),
                { head_.number, warehouse });
        if (!missing.isEmpty()) {
            prompt_.info(QStringLiteral("当前仓库中不存在商品：“") + missing + QStringLiteral("”，不能更换仓库！"));
            return false;
        }
    }
    if (!k.moveChecksStock)
        return true;
    return shortageAllows(s_, prompt_, getKcbzMsg(s_, head_.number, warehouse, k.code));
}

ModiDateLy::Result ModiDateLy::save(
    const QString& warehouse, const QString& department, const QString& handler, const QString& note)
{
    const PostingKind* k = movable(head_.number, DateChange::WithPlaces);
    if (!k || !found_)
        return { true, QString() };
    if (!stockAllows(*k, warehouse))
        return { false, QString() };
    const bool moved = step_.dayChanged();
    const QString dateText = moved ? step_.day() + QLatin1Char(' ') + nowHm() : head_.dateTime;
    // One transaction (see moveStockDocument): a header and its lines or
    // ledger rows must not end under different numbers or dates.
    Transaction tx(s_.db());
    const QString number = renameDocument(s_, &prompt_, *k, DocRef(head_.number, shown_.key.toLongLong()),
        step_.number(), dateText, moved, shown_,
        { { QStringLiteral("ck_sn"), warehouse }, { QStringLiteral("de_sn"), department },
            { QStringLiteral("u_sn"), handler }, { k->dateCol, dateText },
            { k->noteCol, toSafeText(note.trimmed()).left(kNoteLength) } });
    if (number.isEmpty())
        return { true, QString() }; // told why by renameDocument
    tx.commit();
    return { true, number };
}

} // namespace kav
