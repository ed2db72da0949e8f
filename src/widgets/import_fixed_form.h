#pragma once

#include "platform/excel/excel_staging.h"
#include "widgets/excel_staging_view.h"
#include "widgets/modal_dialog.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kav {

class Progress;

// The window side of the fixed-column imports (prices, shelves, auxiliary
// units, bills of materials): the instructions with the template link, and
// the check list with its marks. Either "打开并导入" reads and writes in one
// step on the check-list panel, or "打开文件" reads on the first panel and
// "导入" writes later.
class FixedImportForm : public ModalDialog {
    Q_OBJECT
public:
    struct Setup {
        QString templateName;
        QString instructions;
        std::vector<StagingColumn> columns;
        bool readOnImport = false; // "打开并导入(F5)"
        bool closeAfterImport = true; // the dialog closes once imported
        QString listTitle; // title above the check list; none when empty
        QStringList hints; // lines under both panels; none when empty
        // N goes to the check list and P back in any shift state, N also
        // while "下一步" waits for a workbook; otherwise only unshifted, and N
        // only once a workbook was read.
        bool stepKeysAlways = false;
        // N and P do nothing (only the buttons' Alt keys move between steps).
        bool noStepKeys = false;
        // The template link turns red under the mouse and blue again when
        // the mouse leaves it.
        bool linkHover = false;
        // "上一步" only goes back to the first panel (with "下一步" waiting
        // for a workbook): the rows read stay, and importing takes them.
        bool backKeepsRows = false;
        // The row indicator beside the marks shows the 1-based row number.
        bool rowNumbers = false;
    };
    struct Logic {
        ExcelStaging* staging = nullptr;
        // Reads the workbook; the rows' checks report to `progress`, which
        // the operator may cancel (false then, without a message).
        std::function<bool(const QString& path, Progress* progress)> read;
        std::function<std::optional<ExcelStaging::Summary>(Progress*)> import;
        // Runs when "打开文件" is pressed, before the file is chosen (a
        // cancelled choice leaves what it did).
        std::function<void()> beforeOpen = {};
    };

    FixedImportForm(Session& session, QWidget* parent, Prompt* prompt);

    QStackedWidget* pages = nullptr;
    QVBoxLayout* introLayout = nullptr; // subclasses add their own fields
    QPushButton* btnOpen = nullptr; // "打开文件(F2)" (absent with readOnImport)
    QPushButton* btnNext = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnImport = nullptr;
    ExcelStagingView* grid = nullptr;
    TemplateLink* link = nullptr;

    void btnOpenClick();
    // Reads the workbook (the file dialog's choice) and enables "下一步".
    bool openWorkbook(const QString& path);
    void btnNextClick();
    void btnBackClick();
    void btnImportClick();
    // The import command with the workbook already chosen.
    void importWorkbook(const QString& path = {});

protected:
    // Builds the panels; called once by the subclass's constructor.
    void build(const Setup& setup, const Logic& logic);
    void FormActivate() override;
    void saveKey() override { btnImportClick(); }
    bool extraKey(QKeyEvent* e) override;

private:
    // The logic's reading, with a progress window that can be cancelled.
    bool readWorkbook(const QString& path);

    Setup setup_;
    Logic logic_;
};

} // namespace kav
