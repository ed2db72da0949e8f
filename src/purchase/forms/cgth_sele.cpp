#include "purchase/forms/cgth_sele.h"

#include "purchase/cgth.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace kav {

TF_Cgth_Sele::TF_Cgth_Sele(Session& session, const LineEditorTarget& target, QWidget* parent, Prompt* prompt)
    : DocLineEditorDialog(session, purchaseReturnKind(), target, QStringLiteral("商品信息(采购退货)"), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgth_Sele"));
    addSerialChoice(SerialChoice::Listing::InStock);
    // The serials come first, before the purchase history and the quotes.
    pages->tabBar()->moveTab(pages->indexOf(serialPage), 0);
    pages->setCurrentWidget(serialPage);
    // Two buttons only, 确定 and 退出; the line remark takes 60 characters.
    btnPic->hide();
    tnote->setMaxLength(60);
}

} // namespace kav
