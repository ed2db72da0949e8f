#pragma once

#include "posting/documents/remark_presets.h"
#include "widgets/modal_dialog.h"

class QTabWidget;

namespace kav {

class DataGrid;

// "单据备注信息设置": remark presets and the latest remarks. OK writes the
// chosen text into the opener's note field (its child named "tnote") when
// the opener is a purchase or sales document form (callerForm).
class TF_Djbz : public ModalDialog {
    Q_OBJECT
public:
    TF_Djbz(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();
    // The text the last OK chose.
    const QString& chosenText() const { return chosen_; }

    QTabWidget* tabs;
    DataGrid* gridPresets;
    DataGrid* gridHistory;

protected:
    void FormActivate() override;

private:
    void reloadPresets();

    RemarkPresets logic_;
    QString chosen_;
};

} // namespace kav
