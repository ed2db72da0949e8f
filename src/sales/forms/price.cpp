/*
 * Shows the six price levels of one goods item in a modal dialog and keeps the one that is picked.
 * The constructor loads the prices once and builds a row for each; a row's button and a double
 * click caught by the event filter both end in choose(), which stores the price and accepts the
 * dialog. The array index ties a price, its box and its button together, so the three must stay in
 * the same order.
 */
#include "sales/forms/price.h"

#include "core/number_format.h"
#include "core/session.h"
#include "sales/sales_rules.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Price::TF_Price(Session& session, const QString& goods, const QString& name, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , prices_(sales::priceLevels(session, goods))
{
    setObjectName(QStringLiteral("TF_Price"));
    setWindowTitle(QStringLiteral("商品售价选择"));
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    gsn = new QLabel(goods, this);
    gname = new QLabel(name, this);
    head->addWidget(new QLabel(QStringLiteral("商品编号："), this), 0, 0);
    head->addWidget(gsn, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("商品名称："), this), 1, 0);
    head->addWidget(gname, 1, 1);
    top->addLayout(head);
    top->addWidget(new QLabel(QStringLiteral("商品售价："), this));
    static const char* const captions[]
        = { "0.预设售价：", "1.一级批发价：", "2.二级批发价：", "3.三级批发价：", "4.四级批发价：", "5.五级批发价：" };
    auto* grid = new QGridLayout;
    const DisplayFormat f = setJeEditFormat(session.settings.numberFormat());
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i, 0);
        QLineEdit*& box = tspsj[size_t(i)];
        box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        // Shown as amounts are: the currency symbol, grouping and the amount decimals.
        box->setText(formatNumber(prices_[size_t(i)], f));
        // QLineEdit has no signal for a double click, so the dialog watches the events of the box
        // itself.
        box->installEventFilter(this);
        grid->addWidget(box, i, 1);
        QPushButton*& b = buttons[size_t(i)];
        b = new QPushButton(QStringLiteral("选择"), this);
        grid->addWidget(b, i, 2);
        // The index is captured by value because the loop is over when a click arrives; the third
        // button calls choose(2).
        connect(b, &QPushButton::clicked, this, [this, i] { choose(i); });
    }
    top->addLayout(grid);
    top->addWidget(new QLabel(QStringLiteral("双击价格或单击价格后的按钮选择售价。"), this));
    auto* exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(exit, 0, Qt::AlignRight);
}

TF_Price::~TF_Price() = default;

void TF_Price::choose(int level)
{
    // Takes the stored number, not the formatted text of the box, so rounding for display does not
    // reach the caller. The level must be 0 to 5.
    chosen_ = prices_[size_t(level)];
    accept();
}

bool TF_Price::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 6; ++i)
            if (o == tspsj[size_t(i)]) {
                choose(i);
                // The event stops here, so the box does not go on to select text in a dialog that
                // has just been accepted.
                return true;
            }
    }
    return ModalDialog::eventFilter(o, e);
}

} // namespace kav
