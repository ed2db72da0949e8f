#include "purchase/forms/cgth_zdth_search.h"

namespace kav {

namespace {

DocSearchDialog::Config config()
{
    DocSearchDialog::Config c;
    c.party = PartyKind::Supplier;
    c.clearsCallerMode = true;
    c.partyRight = 2;
    c.partyModiForm = QStringLiteral("TF_Ghsgl_Modi");
    return c;
}

} // namespace

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchDialog(session, config(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgth_Zdth_Search"));
    tghs = tParty;
    btnGhs = btnParty;
    date1 = tdate1;
    date2 = tdate2;
    comUser = comAdmin;
    tgc = tClass;
    panelGc = classPanel;
    treeGc = treeClass;
    createPicker = [this] { return new TF_Cgth_Zdth_Search_GhsSele(session_, this, prompt_); };
}

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchPartyPicker(session, config(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"));
}

} // namespace kav
