#pragma once

#include "masterdata/imports/import_mapped.h"
#include "masterdata/partners/forms/partner_form.h"

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QStackedWidget;

namespace kav {

class ExcelStagingView;
class ImportMappingView;

// The window side of the mapped-column imports: the mapping group with
// "打开文件" and "下一步", and the staged rows with "全选", "导入" and
// "导出Excel". The goods and party import windows lay these out on their
// pages and add their own.
class MappedImportForm : public PartnerForm {
    Q_OBJECT
public:
    // Makes the window's import once its prompt is known.
    using LogicFactory = std::function<std::unique_ptr<MappedImport>(Session&, Prompt&)>;

    // `rowCaption` heads the rows' column ("商品编号", "客户名称", ...), showing
    // the staged value "row" of each.
    MappedImportForm(
        Session& session, QWidget* parent, Prompt* prompt, const LogicFactory& makeLogic, const QString& rowCaption);
    ~MappedImportForm() override;

    QStackedWidget* pages = nullptr;
    QGroupBox* grpFields = nullptr;
    ImportMappingView* gridFields = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnFieldsNext = nullptr;
    QGroupBox* grpRows = nullptr;
    ExcelStagingView* gridRows = nullptr;
    QCheckBox* cbAll = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnExportRows = nullptr;

    void btnOpenClick();
    // The workbook chosen in the file dialog.
    bool openWorkbook(const QString& path);
    void btnFieldsNextClick();
    void cbAllClick();
    void btnImportClick();
    void btnExportRowsClick();

protected:
    // Page indexes of the mapping and the rows.
    virtual int fieldsPage() const = 0;
    virtual int rowsPage() const = 0;
    // Caption of the rows' group for n staged rows.
    virtual QString rowsTitle(int n) const = 0;
    // Options of the window copied into the logic before "导入".
    virtual void beforeImport() { }
    // Back to the mapping with nothing read.
    void resetFields();

    MappedImport& base() { return *logic_; }

private:
    std::unique_ptr<MappedImport> logic_;
};

} // namespace kav
