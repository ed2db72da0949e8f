#include "widgets/progress_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

ProgressDialog::ProgressDialog(QWidget* parent, bool cancellable)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , label_(new QLabel(this))
    , bar_(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("系统提示"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label_);
    lay->addWidget(bar_);
    if (cancellable) {
        cancel_ = new QPushButton(QStringLiteral("取消"), this);
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(cancel_);
        lay->addLayout(row);
        connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::reject);
    }
    resize(360, cancellable ? 120 : 90);
}

void ProgressDialog::begin(const QString& text, int total)
{
    label_->setText(text);
    bar_->setRange(0, qMax(0, total));
    bar_->setValue(0);
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressDialog::advance(int done)
{
    bar_->setValue(done);
    // Work that cannot be stopped halfway takes no input meanwhile; work
    // that can takes the click on 取消 (being modal, the window keeps every
    // other window from input either way).
    QCoreApplication::processEvents(cancel_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void ProgressDialog::end()
{
    bar_->setValue(bar_->maximum());
    hide();
}

void ProgressDialog::reject()
{
    // Esc and the close button stop cancellable work as 取消 does; other
    // work goes on to its end.
    if (!cancel_)
        return;
    cancelled_ = true;
    cancel_->setEnabled(false);
}

QString ProgressDialog::text() const
{
    return label_->text();
}

int ProgressDialog::value() const
{
    return bar_->value();
}

int ProgressDialog::maximum() const
{
    return bar_->maximum();
}

} // namespace kav
