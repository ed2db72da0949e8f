#include "widgets/progress_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kav {

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , label_(new QLabel(this))
    , bar_(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("系统提示"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label_);
    lay->addWidget(bar_);
    resize(360, 90);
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
    // The work cannot be stopped halfway: the window repaints but takes no
    // input, and being modal keeps every other window from input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
