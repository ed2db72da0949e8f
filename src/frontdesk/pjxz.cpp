#include "frontdesk/pjxz.h"

#include "core/codes.h"
#include "core/session.h"

namespace kav {

PartPicker::PartPicker(Session& session)
    : s_(session)
    , buffer_(session)
{ }

Rows PartPicker::classes()
{
    return s_.db().rows(QStringLiteral("select * from qmv_goodsclass order by gc_key"));
}

SqlQuery PartPicker::goodsQuery()
{
    return { QStringLiteral("select a.*,b.gc_name from qmv_goods a,qmv_goodsclass b where a.gc_sn=b.gc_sn "
                            "and a.g_jy=0 and a.g_sn<>'00000000' order by a.id"),
        {} };
}

FilterGroup PartPicker::classFilter(const QString& gcSn)
{
    FilterGroup f;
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

SlotEditor::SlotEditor(Session& session, const QString& number)
    : s_(session)
    , buffer_(session)
    , number_(number)
{ }

SqlQuery SlotEditor::slotsQuery() const
{
    return { QStringLiteral("select a.*,b.gc_name from qmv_pzzctmp a,qmv_goodsclass b where a.gc_sn=b.gc_sn "
                            "and a.gl_djh=? order by a.pz_order,a.id"),
        { number_ } };
}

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
    return buffer_.addSlot(number_, gcSn);
}

void SlotEditor::remove(qint64 id)
{
    buffer_.removeSlot(id);
}

} // namespace kav
