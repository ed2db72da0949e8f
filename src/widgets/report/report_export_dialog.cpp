/*
 * Asks the operator for the options of an export and supplies the texts of its save dialog.
 * exportFormat keeps the caption, filter and suffix of a kind together, and the options dialog
 * takes its title from the same caption. askExportChoice opens that dialog on the caller's choice
 * and writes back to it only when the operator accepts.
 */
#include "widgets/report/report_export_dialog.h"

#include "report/report_export.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace kav {

using Kind = ReportPreview::ExportKind;

ExportFormat exportFormat(Kind kind)
{
    switch (kind) {
    case Kind::Excel:
        return { QStringLiteral("导出Excel"), QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx") };
    case Kind::Html:
        return { QStringLiteral("导出HTML"), QStringLiteral("HTML 网页 (*.html *.htm)"), QStringLiteral("html") };
    case Kind::Jpeg:
        return { QStringLiteral("导出JPEG"), QStringLiteral("JPEG 图片 (*.jpg)"), QStringLiteral("jpg") };
    case Kind::Rtf:
        return { QStringLiteral("导出RTF"), QStringLiteral("RTF 文档 (*.rtf)"), QStringLiteral("rtf") };
    case Kind::Pdf:
        // Pdf leaves the switch for the return below it, so the function ends with a value
        // whatever kind it gets.
        break;
    }
    return { QStringLiteral("导出PDF"), QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf") };
}

ExportChoiceDialog::ExportChoiceDialog(Kind kind, const ReportPreview::ExportChoice& choice, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(exportFormat(kind).caption);
    auto* form = new QFormLayout;
    // At most one of chkPerPage and spinDpi is created, depending on the kind. The other stays
    // null, and choice() tests for that.
    if (kind == Kind::Excel || kind == Kind::Html) {
        chkPerPage = new QCheckBox(
            kind == Kind::Excel ? QStringLiteral("每页一个工作表") : QStringLiteral("每页一个文件（另附目录页）"),
            this);
        chkPerPage->setChecked(choice.perPage);
        form->addRow(chkPerPage);
    } else if (kind == Kind::Jpeg) {
        spinDpi = new QSpinBox(this);
        spinDpi->setRange(kJpegMinDpi, kJpegMaxDpi);
        spinDpi->setValue(std::clamp(choice.dpi, kJpegMinDpi, kJpegMaxDpi));
        spinDpi->setSuffix(QStringLiteral(" DPI"));
        form->addRow(QStringLiteral("分辨率："), spinDpi);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

ReportPreview::ExportChoice ExportChoiceDialog::choice() const
{
    // Starts from the struct's defaults, so an option without a widget comes back as its default
    // and not as the value passed in: after an Excel choice dpi is 150.
    ReportPreview::ExportChoice c;
    c.perPage = chkPerPage && chkPerPage->isChecked();
    c.dpi = spinDpi ? spinDpi->value() : c.dpi;
    return c;
}

bool askExportChoice(Kind kind, ReportPreview::ExportChoice& choice, QWidget* parent)
{
    // These kinds open no dialog: choice stays as it came and the caller goes on as after an
    // accepted one.
    if (kind == Kind::Pdf || kind == Kind::Rtf)
        return true;
    ExportChoiceDialog dlg(kind, choice, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    choice = dlg.choice();
    return true;
}

} // namespace kav
