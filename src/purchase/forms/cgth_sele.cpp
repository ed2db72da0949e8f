#include "purchase/forms/cgth_sele.h"

#include "core/session.h"
#include "purchase/cgth.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"

#include <QLabel>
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
    // The return price in red; no last purchase price.
    for (QLabel* l : findChildren<QLabel*>()) {
        if (l->buddy() == tgpjjj) {
            l->setStyleSheet(QStringLiteral("color:red"));
        } else if (l->buddy() == gscjj) {
            l->hide();
        }
    }
    gscjj->hide();
    // The serials come first, before the purchase history and the quotes.
    pages->tabBar()->moveTab(pages->indexOf(serialPage), 0);
    pages->setCurrentWidget(serialPage);
    // Without the cost right only the purchase history and the quotes go:
    // the serials are entered all the same.
    if (!session.settings.canSeeCbj) {
        pages->setVisible(true);
        for (QWidget* w : { static_cast<QWidget*>(gridHistory), static_cast<QWidget*>(gridQuotes) })
            if (w && pages->indexOf(w) >= 0)
                pages->setTabVisible(pages->indexOf(w), false);
    }
    // Two buttons only, 确定 and 退出; the line remark takes 60 characters.
    btnPic->hide();
    holdStated(tnote, 60);
}

} // namespace kav
