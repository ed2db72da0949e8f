#include "sales/forms/xsth_search.h"

namespace kav {

namespace {

DocSearchDialog::Config config()
{
    DocSearchDialog::Config c;
    c.party = PartyKind::Customer;
    c.partyRight = 3;
    c.partyModiForm = QStringLiteral("TF_Khgl_Modi");
    return c;
}

} // namespace

TF_Xsth_Search::TF_Xsth_Search(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchDialog(session, config(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Xsth_Search"));
    createPicker = [this] { return new TF_Xsth_Search_KhSele(session_, this, prompt_); };
}

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchPartyPicker(session, config(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Xsth_Search_KhSele"));
}

} // namespace kav
