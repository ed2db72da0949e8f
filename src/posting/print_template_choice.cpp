/*
 * Maps a list index to a template file name kept in the session's settings, not in the object, so
 * objects sharing a session and kind see one choice.
 */
#include "posting/print_template_choice.h"

#include "core/session.h"

namespace kav {

PrintTemplateChoice::PrintTemplateChoice(Session& session, const QString& kind)
    : s_(session)
    , sales_(kind == QLatin1String("spxs"))
{ }

QStringList PrintTemplateChoice::captions() const
{
    if (sales_)
        return { QStringLiteral("销售单"), QStringLiteral("销售单(不含售价)"), QStringLiteral("销售单(含零售价)") };
    return { QStringLiteral("采购进货单"), QStringLiteral("采购进货单(无进价)") };
}

// Same order as captions(): index 1 for sales is spxs4.fr3 in both.
QStringList PrintTemplateChoice::files() const
{
    if (sales_)
        return { QStringLiteral("spxs.fr3"), QStringLiteral("spxs4.fr3"), QStringLiteral("spxs2.fr3") };
    return { QStringLiteral("cgjh.fr3"), QStringLiteral("cgjh2.fr3") };
}

QString& PrintTemplateChoice::slot() const
{
    return sales_ ? s_.settings.reportFiles.spxs : s_.settings.reportFiles.cgjh;
}

int PrintTemplateChoice::current()
{
    if (slot().isEmpty())
        slot() = files().first();
    // Gives -1 when the settings name a file outside the list.
    return int(files().indexOf(slot()));
}

void PrintTemplateChoice::choose(int index)
{
    const QStringList f = files();
    // An index out of range, such as -1, keeps the earlier choice.
    if (index >= 0 && index < f.size())
        slot() = f[index];
}

// Sets no default: an empty setting stays empty until current() or choose() fills it.
QString PrintTemplateChoice::file() const
{
    return slot();
}

} // namespace kav
