#include "sales/forms/xsth_search.h"

#include "masterdata/partners/forms/khgl_add.h"

namespace kav {

TF_Xsth_Search::TF_Xsth_Search(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchDialog(session, PartyKind::Customer, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Xsth_Search"));
}

DocSearchPartyPicker* TF_Xsth_Search::createPicker()
{
    return new TF_Xsth_Search_KhSele(session_, this, prompt_);
}

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchPartyPicker(session, PartyKind::Customer, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Xsth_Search_KhSele"));
    editParty = [this](const QString& code) {
        TF_Khgl_Modi d(session_, code, this, prompt_);
        d.exec();
    };
}

} // namespace kav
