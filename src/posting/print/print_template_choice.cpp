/*
 * Offers the template variants of one document kind and keeps the chosen file name in the
 * session's settings. The constructor looks the kind up once; after that, current(), choose() and
 * file() all go through slot(), which refers to that kind's setting. Without a matching kind the
 * lists are empty and slot() refers to the empty none_.
 */
#include "posting/print/print_template_choice.h"

#include "core/session.h"
#include "posting/kinds/posting_kind.h"

namespace kav {

PrintTemplateChoice::PrintTemplateChoice(Session& session, const QString& kind)
    : s_(session)
{
    for (const PostingKind* k : postingKinds()) {
        if (k->printing.headKey == kind && k->chosenTemplate && !k->printing.variants.isEmpty()) {
            kind_ = k;
            break;
        }
    }
}

QStringList PrintTemplateChoice::captions() const
{
    QStringList out;
    if (kind_) {
        for (const auto& v : kind_->printing.variants)
            out << v.first;
    }
    return out;
}

QStringList PrintTemplateChoice::files() const
{
    QStringList out;
    if (kind_) {
        for (const auto& v : kind_->printing.variants)
            out << v.second;
    }
    return out;
}

QString& PrintTemplateChoice::slot()
{
    return kind_ ? s_.settings.reportFiles.*(kind_->chosenTemplate) : none_;
}

const QString& PrintTemplateChoice::slot() const
{
    return kind_ ? s_.settings.reportFiles.*(kind_->chosenTemplate) : none_;
}

int PrintTemplateChoice::current()
{
    if (slot().isEmpty() && !files().isEmpty())
        slot() = files().first();
    // Gives -1 when the stored file is not among the variants, or when there are none.
    return int(files().indexOf(slot()));
}

void PrintTemplateChoice::choose(int index)
{
    const QStringList f = files();
    if (index >= 0 && index < f.size())
        slot() = f[index];
}

QString PrintTemplateChoice::file() const
{
    return slot();
}

} // namespace kav
