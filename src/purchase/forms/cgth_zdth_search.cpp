#include "purchase/forms/cgth_zdth_search.h"

#include "core/combo_lists.h"
#include "core/rights.h"
#include "core/session.h"
#include "purchase/forms/supplier_panel.h"
#include "widgets/category_tree.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setWindowTitle(QStringLiteral("高级查询"));
    setObjectName(QStringLiteral("TF_Cgth_Zdth_Search"));
    auto* g = new QGridLayout;
    tghs = new QLineEdit(this);
    btnGhs = new QToolButton(this);
    btnGhs->setText(QStringLiteral("…"));
    auto* ghs = new QHBoxLayout;
    ghs->addWidget(tghs, 1);
    ghs->addWidget(btnGhs);
    g->addWidget(new QLabel(QStringLiteral("供  货  商："), this), 0, 0);
    g->addLayout(ghs, 0, 1, 1, 3);
    date1 = new QDateEdit(this);
    date2 = new QDateEdit(this);
    for (QDateEdit* d : { date1, date2 }) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    g->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0);
    g->addWidget(date1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("至："), this), 1, 2);
    g->addWidget(date2, 1, 3);
    comCk = new QComboBox(this);
    g->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 2, 0);
    g->addWidget(comCk, 2, 1, 1, 3);
    comUser = new QComboBox(this);
    g->addWidget(new QLabel(QStringLiteral("操  作  员："), this), 3, 0);
    g->addWidget(comUser, 3, 1, 1, 3);
    tgc = new QLineEdit(this);
    tgc->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("商品类别："), this), 4, 0);
    g->addWidget(tgc, 4, 1, 1, 3);

    panelGc = new QFrame(this);
    panelGc->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QVBoxLayout(panelGc);
    treeGc = new CategoryTree(panelGc);
    pl->addWidget(treeGc, 1);
    auto* pok = new QPushButton(QStringLiteral("确定"), panelGc);
    auto* pexit = new QPushButton(QStringLiteral("退出"), panelGc);
    pl->addLayout(buttonRow({ pok, pexit }));
    panelGc->hide();

    btnOK = new QPushButton(QStringLiteral("查询(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addWidget(panelGc, 1);
    lay->addLayout(buttonRow({ btnOK, btnExit }));

    refuseSearchChars(tghs);
    refuseSearchChars(tgc);
    tgc->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnGhs, &QToolButton::clicked, this, &TF_Cgth_Zdth_Search::btnGhsClick);
    connect(pok, &QPushButton::clicked, this, &TF_Cgth_Zdth_Search::chooseCategory);
    connect(pexit, &QPushButton::clicked, panelGc, &QWidget::hide);
    connect(treeGc, &QTreeWidget::itemDoubleClicked, this, &TF_Cgth_Zdth_Search::chooseCategory);
    resize(420, 260);
}

void TF_Cgth_Zdth_Search::FormActivate()
{
    const QDate t = QDate::currentDate();
    date1->setDate(QDate(t.year(), t.month(), 1).addMonths(-1));
    date2->setDate(t);
    // Operators bound to warehouses choose among theirs, without "所有仓库".
    const bool bound = session_.settings.warehouseBinding() && !session_.isAdminRole();
    fillCombo(comCk,
        bound ? setComListWhere(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"),
                    QStringLiteral("ck_sn"), QStringLiteral("id"), QStringLiteral("where ck_asn like ?"), {},
                    { QStringLiteral("%") + session_.login.a_sn + QStringLiteral("%") })
              : setComList(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                    QStringLiteral("id"), QStringLiteral("所有仓库")),
        0);
    fillCombo(comUser,
        setComList(session_, QStringLiteral("qmv_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
            QStringLiteral("id"), QStringLiteral("所有操作员")),
        0);
    treeGc->load(session_.db().rows(QStringLiteral("select * from qmv_goodsclass order by gc_key")));
    treeGc->selectFirstLeaf();
    tgc->clear();
    tghs->clear();
    tghs->setFocus();
    session_.dlg.callerMode.clear();
}

void TF_Cgth_Zdth_Search::btnOKClick()
{
    session_.dlg.callerMode = QStringLiteral("1");
    accept();
}

void TF_Cgth_Zdth_Search::btnGhsClick()
{
    TF_Cgth_Zdth_Search_GhsSele d(session_, tghs, this, prompt_);
    d.move(mapToGlobal(QPoint(-80, 45)));
    d.exec();
}

void TF_Cgth_Zdth_Search::showCategories()
{
    panelGc->show();
    treeGc->setFocus();
}

void TF_Cgth_Zdth_Search::chooseCategory()
{
    if (treeGc->currentKey().isEmpty())
        return;
    tgc->setText(treeGc->currentValue(QStringLiteral("gc_name")).toString());
    session_.dlg.seleSn = treeGc->currentValue(QStringLiteral("gc_sn")).toString();
    panelGc->hide();
}

bool TF_Cgth_Zdth_Search::eventFilter(QObject* o, QEvent* e)
{
    if (o == tgc && e->type() == QEvent::MouseButtonPress)
        showCategories();
    return ModalDialog::eventFilter(o, e);
}

// ----------------------------------------------------------- supplier picker

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(
    Session& session, QLineEdit* target, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , target_(target)
{
    setWindowTitle(QStringLiteral("选择供货商"));
    setObjectName(QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"));
    panel = new SupplierPanel(session_, *prompt_, QString(), false, this);
    panel->show();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(panel);
    connect(panel, &SupplierPanel::chosen, this, [this](const QString&, const QString& name) {
        if (target_)
            target_->setText(name);
        accept();
    });
    // The panel's own exit closes the picker.
    connect(panel->btnGhsExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 360);
}

void TF_Cgth_Zdth_Search_GhsSele::FormActivate()
{
    panel->reload();
    panel->setEditable(hasRight(session_, QStringLiteral("qtcz"), 2));
    panel->showBelow(nullptr, QString());
    panel->tkey->setFocus();
}

void TF_Cgth_Zdth_Search_GhsSele::saveKey()
{
    panel->choose();
}

bool TF_Cgth_Zdth_Search_GhsSele::extraKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9:
        panel->modifySupplier();
        return true;
    case Qt::Key_F2:
        panel->tkey->setFocus();
        return true;
    default:
        return false;
    }
}

} // namespace kav
