#pragma once

#include "frontdesk/bxsm.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QPlainTextEdit;

namespace kav {

class DataGrid;

// "保修说明": the warranty notes; 确定 (or a double-click) writes the current
// note into the configuration line the list was opened for and accepts.
class TF_Bxsm : public ModalDialog {
    Q_OBJECT
public:
    TF_Bxsm(Session& session, qint64 line, QWidget* parent, Prompt* prompt = nullptr);

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOkClick();

    DataGrid* grid = nullptr;

protected:
    void FormActivate() override;

private:
    void reload();

    WarrantyNotes logic_;
    qint64 line_;
};

// "增加保修说明" (note 0) and "修改保修说明" (an existing note).
class TF_Bxsm_Edit : public ModalDialog {
    Q_OBJECT
public:
    TF_Bxsm_Edit(Session& session, qint64 note, QWidget* parent, Prompt* prompt = nullptr);

    void btnSaveClick();

    QPlainTextEdit* tnote = nullptr;
    QCheckBox* chkMr = nullptr;

protected:
    void saveKey() override { btnSaveClick(); }

private:
    WarrantyNotes logic_;
    qint64 note_;
    ShownRow shown_; // the note modified, as the dialog read it
};

} // namespace kav
