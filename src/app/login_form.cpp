/*
 * Lets the operator pick an account set and a name, and checks the password through LoginLogic.
 * Showing the window loads the sets, and choosing a set connects to it and loads its operators, so
 * the session's connection changes before anyone has logged in. The row in comZt is also the index
 * into sets_, which ties the combo box to the set that is opened.
 */
#include "app/login_form.h"

#include "core/db/db.h"
#include "core/product_info.h"
#include "core/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kav {

TF_Login::TF_Login(Session& session, Prompt& prompt, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), logic_(session, prompt)
{
    setObjectName(QStringLiteral("TF_Login"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    comZt = new QComboBox(this);
    comAdmin = new QComboBox(this);
    tpwd2 = new QLineEdit(this);
    tpwd2->setEchoMode(QLineEdit::Password);
    lMsg = new QLabel(kEmptyPasswordHint, this);
    lMsg->setStyleSheet(QStringLiteral("color: #c00000;"));
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    // With autoDefault off, Enter is left to keyPressEvent, which confirms the login.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("帐套名称："), this), 0, 0);
    grid->addWidget(comZt, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户名称："), this), 1, 0);
    grid->addWidget(comAdmin, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户密码："), this), 2, 0);
    grid->addWidget(tpwd2, 2, 1);
    grid->addWidget(lMsg, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* lay = new QVBoxLayout(this);
    auto* banner = new QLabel(productInfo().productBrand + QStringLiteral("电脑Qomiva管理系统"), this);
    banner->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #1f4e8c; padding: 12px;"));
    banner->setAlignment(Qt::AlignCenter);
    lay->addWidget(banner);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    setMinimumWidth(420);

    connect(comZt, &QComboBox::currentIndexChanged, this, &TF_Login::comZtPropertiesChange);
    connect(comAdmin, &QComboBox::currentIndexChanged, this, &TF_Login::comAdminPropertiesChange);
    connect(btnOK, &QPushButton::clicked, this, &TF_Login::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Login::btnCancelClick);
}

void TF_Login::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TF_Login::FormActivate()
{
    setWindowTitle(productInfo().productBrand + QStringLiteral("电脑Qomiva管理系统 ---- 操作员登录"));
    btnOK->setEnabled(true);
    // Clearing and filling comZt raises index signals, and each would connect to a set. The flag
    // holds them back, and setAdminValue runs once at the end instead.
    ztListLoading_ = true;
    // The list answers the operator's choices again even when the registry or
    // the set chosen first cannot be read: another set can then be picked.
    struct ListLoaded {
        bool& loading;
        ~ListLoaded() { loading = false; }
    } listLoaded { ztListLoading_ };
    // comZt must be filled in the order of sets_, because setAdminValue and btnOKClick look the
    // set up by row.
    sets_ = logic_.loadAccountSets();
    comZt->clear();
    for (const AccountSetItem& s : sets_)
        comZt->addItem(s.name, s.dbname);
    if (!sets_.isEmpty())
        comZt->setCurrentIndex(0);
    setAdminValue();
}

void TF_Login::comZtPropertiesChange()
{
    if (!ztListLoading_)
        setAdminValue();
}

void TF_Login::setAdminValue()
{
    const int i = comZt->currentIndex();
    // Emptied before connecting: if the connection throws, no operator of the former set is left
    // to choose and btnOKClick does nothing.
    comAdmin->clear();
    if (i < 0 || i >= sets_.size())
        return;
    const QList<OperatorItem> ops = logic_.setAdminValue(sets_[i]);
    for (const OperatorItem& op : ops)
        comAdmin->addItem(op.name, op.sn);
    if (!ops.isEmpty())
        comAdmin->setCurrentIndex(0);
    // With no operators the index may not change and no signal comes, so the hint is refreshed
    // directly.
    comAdminPropertiesChange();
    tpwd2->clear();
    tpwd2->setFocus();
}

void TF_Login::comAdminPropertiesChange()
{
    lMsg->clear();
    // The hint is a query on the open set, so it needs both a chosen operator and an open
    // connection.
    if (comAdmin->currentIndex() >= 0 && session_.db().isOpen())
        lMsg->setText(logic_.passwordHint(comAdmin->currentText()));
}

void TF_Login::btnOKClick()
{
    const int i = comZt->currentIndex();
    if (i < 0 || i >= sets_.size() || comAdmin->currentIndex() < 0)
        return;
    // Once the password is accepted the button is off, and stays off when a
    // later step of the login fails.
    if (!logic_.login(comAdmin->currentText(), tpwd2->text(), sets_[i], [this] { btnOK->setEnabled(false); })) {
        tpwd2->clear();
        tpwd2->setFocus();
        return;
    }
    accept();
}

void TF_Login::btnCancelClick()
{
    reject();
}

void TF_Login::keyPressEvent(QKeyEvent* e)
{
    // Keys that a child widget does not use itself arrive here. Enter and F5 confirm, and Escape
    // cancels through reject().
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        btnOKClick();
        return;
    case Qt::Key_Escape:
        btnCancelClick();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

}  // namespace kav
