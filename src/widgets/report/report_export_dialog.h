#pragma once

#include "widgets/report/report_preview.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace kav {

// What the save dialog of an export shows.
struct ExportFormat {
    QString caption; // the button's text, the dialog's title
    QString filter;
    QString suffix;
};
ExportFormat exportFormat(ReportPreview::ExportKind kind);

// The options of an export before its save dialog: Excel one worksheet per
// page, HTML one file per page with an index, the JPEG's resolution.
class ExportChoiceDialog : public QDialog {
    Q_OBJECT
public:
    ExportChoiceDialog(
        ReportPreview::ExportKind kind, const ReportPreview::ExportChoice& choice, QWidget* parent = nullptr);
    ReportPreview::ExportChoice choice() const;

    QCheckBox* chkPerPage = nullptr; // Excel, HTML
    QSpinBox* spinDpi = nullptr; // JPEG
};

// Asks the options an export has (PDF and RTF have none); false when the
// operator cancelled.
bool askExportChoice(ReportPreview::ExportKind kind, ReportPreview::ExportChoice& choice, QWidget* parent);

} // namespace kav
