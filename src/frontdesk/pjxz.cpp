/*
 * Serves two windows that work on the operator's buffer rows: one lists enabled goods and puts the
 * chosen one into a slot, the other adds and removes slots by category. Both read the database
 * directly but leave their writes to a ConfigBuffer, which sets prices, notes and order and tells
 * the operator when a row is gone.
 */
#include "frontdesk/pjxz.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"

namespace kav {

const QStringList PartPicker::kGoodsColumns = { QStringLiteral("g_sn"), QStringLiteral("g_name"),
    QStringLiteral("g_sj") };

PartPicker::PartPicker(Session& session, Prompt* prompt)
    : s_(session)
    , buffer_(session, prompt)
{ }

Rows PartPicker::classes()
{
    return s_.db().rows(QStringLiteral("select * from qmv_goodsclass order by gc_key"));
}

SqlQuery PartPicker::goodsQuery()
{
    // The join also leaves out goods whose category row does not exist.
    return { QStringLiteral("select a.*,b.gc_name from qmv_goods a,qmv_goodsclass b where a.gc_sn=b.gc_sn "
                            "and a.g_jy=0 and a.g_sn<>'00000000' order by a.id"),
        {} };
}

FilterGroup PartPicker::classFilter(const QString& gcSn)
{
    FilterGroup f;
    // A sub-category's code begins with its parent's, so a prefix test takes in the whole branch:
    // "01" finds goods of "01" and "0102".
    f.items.push_back({ QStringLiteral("gc_sn"), FilterItem::Op::StartsWith, gcSn });
    return f;
}

FilterGroup PartPicker::searchFilter(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return FilterGroup::search({ QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn") }, t);
}

QString PartPicker::slotClass(qint64 line)
{
    return s_.db().value(QStringLiteral("select gc_sn from qmv_pzzctmp where id=?"), { line });
}

QString PartPicker::slotClassName(qint64 line)
{
    return s_.db().value(
        QStringLiteral("select b.gc_name from qmv_pzzctmp a,qmv_goodsclass b where a.gc_sn=b.gc_sn and a.id=?"),
        { line });
}

bool PartPicker::choose(qint64 line, const QString& goods)
{
    return buffer_.choosePart(line, goods);
}

bool PartPicker::choose(qint64 line, const ShownRow& goods)
{
    return buffer_.choosePart(line, goods);
}

SlotEditor::SlotEditor(Session& session, const QString& number, Prompt* prompt)
    : s_(session)
    , p_(prompt)
    , buffer_(session, prompt)
    , number_(number)
{ }

SqlQuery SlotEditor::slotsQuery() const
{
    return { QStringLiteral("select a.*,b.gc_name from qmv_pzzctmp a,qmv_goodsclass b where a.gc_sn=b.gc_sn "
                            "and a.gl_djh=? and a.a_name=? order by a.pz_order,a.id"),
        { number_, s_.login.a_name } };
}

// Looks for one other category whose code begins with this one: "0102" stops "01" from being a
// leaf. A code that no category has passes as a leaf too, which is why add tests existence
// separately.
bool SlotEditor::isLeaf(const QString& gcSn)
{
    if (gcSn.isEmpty())
        return false;
    return s_.db()
        .value(QStringLiteral("select gc_sn from qmv_goodsclass where gc_sn like ? escape '\\' and gc_sn<>? limit 1"),
            { codes_detail::likePrefix(gcSn), gcSn })
        .isEmpty();
}

qint64 SlotEditor::add(const QString& gcSn)
{
    if (!isLeaf(gcSn))
        return 0;
    Transaction tx(s_.db());
    // The category clicked in the tree, made again now: deleted on another
    // PC meanwhile, a slot of it would show nowhere; given a sub-category
    // there, it makes no slot.
    if (s_.db().value(QStringLiteral("select id from qmv_goodsclass where gc_sn=? limit 1"), { gcSn }).isEmpty()) {
        if (p_)
            p_->info(kRowGone);
        return 0;
    }
    // The first test ran before the transaction, so a sub-category added since then is caught
    // here, before the slot is written.
    if (!isLeaf(gcSn))
        return 0;
    const qint64 id = buffer_.addSlot(number_, gcSn);
    tx.commit();
    return id;
}

bool SlotEditor::remove(qint64 id)
{
    return buffer_.removeSlot(id);
}

} // namespace kav
