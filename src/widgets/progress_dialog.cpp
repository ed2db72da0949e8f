#include "widgets/progress_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , label_(new QLabel(this))
    , bar_(new QProgressBar(this))
    , cancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("系统提示"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label_);
    lay->addWidget(bar_);
    lay->addWidget(cancel_, 0, Qt::AlignRight);
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    resize(360, 90);
}

void ProgressDialog::setCancellable(bool on)
{
    cancel_->setVisible(on);
}

void ProgressDialog::begin(const QString& text, int total)
{
    label_->setText(text);
    bar_->setRange(0, qMax(0, total));
    bar_->setValue(0);
    cancelled_ = false;
    show();
    QCoreApplication::processEvents(cancel_->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void ProgressDialog::advance(int done)
{
    bar_->setValue(done);
    // While cancellable the window takes the click on its button; being
    // modal, it keeps every other window from input meanwhile.
    QCoreApplication::processEvents(cancel_->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void ProgressDialog::end()
{
    bar_->setValue(bar_->maximum());
    hide();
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
