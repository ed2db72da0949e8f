#include "app/main_form.h"

#include "core/product_info.h"
#include "core/session.h"

#include <QLabel>

namespace kav {

TF_MainForm::TF_MainForm(Session& session, QWidget* parent) : QMainWindow(parent), session_(session)
{
    setWindowTitle(productInfo().productBrand + QStringLiteral("电脑Qomiva管理系统 ") + productInfo().productVersion);
    resize(1024, 700);
    auto* l = new QLabel(QStringLiteral("欢迎使用"), this);
    l->setAlignment(Qt::AlignCenter);
    setCentralWidget(l);
}

}  // namespace kav
