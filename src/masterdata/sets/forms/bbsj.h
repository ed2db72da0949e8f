#pragma once

#include "masterdata/sets/report_catalogue.h"
#include "widgets/modal_dialog.h"

class QComboBox;

namespace kav {

class DataGrid;

// "报表设计": the catalogue of print templates; the designer on the chosen
// template and the catalogue's default rows.
class TF_Bbsj : public ModalDialog {
    Q_OBJECT
public:
    TF_Bbsj(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QComboBox* comLx = nullptr;
    DataGrid* grid = nullptr;
    QPushButton* btnDesign = nullptr;
    QPushButton* btnRead = nullptr;

    void comLxChange();
    void btnDesignClick(); // "设计报表"
    void btnReadClick(); // "读取报表信息"

protected:
    void FormActivate() override;

private:
    bool hasRow() const;

    ReportCatalogue logic_;
};

} // namespace kav
