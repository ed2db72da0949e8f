#pragma once

#include "frontdesk/forms/sheet_list_window.h"
#include "frontdesk/mbgl.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace kav {

class DataGrid;

// "模板配置管理": the configuration templates; choosing one (F5, 导入, a
// double-click) hands its number to the front desk.
class TF_Mbgl : public SheetListWindow {
    Q_OBJECT
public:
    TF_Mbgl(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    // The template chosen for the front desk, "" when none, and its header
    // as the list showed it.
    const QString& chosen() const { return chosen_; }
    const ShownRow& chosenShown() const { return chosenShown_; }

    void btnSearchClick() { search(); }
    void btnSeleClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPreviewClick();
    void btnExportClick();
    void copyClick();
    void pasteClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnSeleClick(); }
    SqlQuery listQuery(const QDate& from, const QDate& to, const QString& key) const override;
    void showLines() override;
    void prepareMenu() override;

private:
    QString current(const char* field) const;
    ShownRow currentHeader() const;

    TemplateManager logic_;
    QString chosen_;
    ShownRow chosenShown_;
    QString copiedMbDjh, copiedMbName;
    ShownRow copied_; // the template copied, as the list showed it
    QAction* actPaste = nullptr;
    QAction* actGy = nullptr;
    QAction* actMr = nullptr;
};

// "配置单模板保存设置": the header of a new template (number "") or of an
// existing one.
class TF_Mbgl_Add : public ModalDialog {
    Q_OBJECT
public:
    TF_Mbgl_Add(Session& session, QWidget* parent, Prompt* prompt = nullptr, const QString& djh = {});

    // The new template's number after a save.
    const QString& number() const { return djh_; }
    // The save was refused because another PC changed the template meanwhile.
    bool refusedAsStale() const { return logic_.refusedAsStale(); }
    // Lines the caller stores with the header, in the header's transaction.
    void setLinesStep(TemplateManager::LinesStep lines) { lines_ = std::move(lines); }
    void btnOkClick();

    QLineEdit* tname = nullptr;
    QPlainTextEdit* tnote = nullptr;
    QCheckBox* chkGy = nullptr;
    QCheckBox* chkMr = nullptr;

protected:
    void saveKey() override { btnOkClick(); }

private:
    TemplateManager logic_;
    QString djh_;
    bool existing_;
    ShownRow shown_; // an existing template's header as the dialog read it
    TemplateManager::LinesStep lines_;
};

// "模板修改": the lines of one template, edited in the buffer and saved as a
// whole after its header dialog.
class TF_Mbgl_Modi : public ModalDialog {
    Q_OBJECT
public:
    TF_Mbgl_Modi(Session& session, const QString& djh, QWidget* parent, Prompt* prompt = nullptr);

    TemplateEditor& logic() { return logic_; }
    void btnAddClick();
    void btnDeleClick();
    void btnMoveClick(bool up);
    void btnSaveClick();
    void btnPreviewClick();
    void choosePartClick();

    DataGrid* cxGrid1View = nullptr;

protected:
    void FormActivate() override;

private:
    void reload();
    // The template read anew: its name, total and lines.
    bool openTemplate();
    qint64 currentLine() const;

    TemplateEditor logic_;
    QLabel* lname = nullptr;
    QLabel* ltotal = nullptr;
};

} // namespace kav
