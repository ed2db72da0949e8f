/*
 * Binds the shared document search dialog and its party picker to customers. Both constructors
 * pass the same config(), so the two windows agree on names and party kind, and the dialog names
 * its picker class by type.
 */
#include "sales/forms/xsth_search.h"

namespace kav {

namespace {

DocSearchDialog::Config config()
{
    return { .name = QStringLiteral("TF_Xsth_Search"),
        .pickerName = QStringLiteral("TF_Xsth_Search_KhSele"),
        .party = PartyKind::Customer,
        .partyModiForm = QStringLiteral("TF_Khgl_Modi") };
}

} // namespace

TF_Xsth_Search::TF_Xsth_Search(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchDialog(session, config(), parent, prompt)
{
    usePicker<TF_Xsth_Search_KhSele>();
}

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(Session& session, QWidget* parent, Prompt* prompt)
    : DocSearchPartyPicker(session, config(), parent, prompt)
{ }

} // namespace kav
