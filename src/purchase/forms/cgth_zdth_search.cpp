/*
 * Sets up the shared advanced search for suppliers. One config() serves both the search dialog and
 * its supplier picker, so a change there reaches both.
 */
#include "purchase/forms/cgth_zdth_search.h"

namespace kav {

namespace {

DocSearchDialog::Config config()
{
    return { .name = QStringLiteral("TF_Cgth_Zdth_Search"),
        .pickerName = QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"),
        .party = PartyKind::Supplier,
        .clearsCallerMode = true,
        .partyModiForm = QStringLiteral("TF_Ghsgl_Modi"),
        .reloadsAfterChange = false };
}

} // namespace

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchDialog(session, config(), parent, prompt)
{
    // These are second names for the base's own controls, not new widgets, so they can be copied
    // only once the base constructor has run.
    tghs = tParty;
    btnGhs = btnParty;
    date1 = tdate1;
    date2 = tdate2;
    comUser = comAdmin;
    tgc = tClass;
    panelGc = classPanel;
    treeGc = treeClass;
    usePicker<TF_Cgth_Zdth_Search_GhsSele>();
}

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchPartyPicker(session, config(), parent, prompt)
{ }

} // namespace kav
