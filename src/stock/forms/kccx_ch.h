#pragma once

#include "stock/serial_tools.h"
#include "widgets/grid_column.h"
#include "widgets/modal_dialog.h"

#include <vector>

class QComboBox;

namespace kav {

// "序列号设置": keeps, cancels or deletes one serial-number row.
class TF_Kccx_Ch : public ModalDialog {
    Q_OBJECT
public:
    // What the dialog shows of the serial row.
    struct Shown {
        QString goods, name, model, unit, colour, remark, serial;
    };
    TF_Kccx_Ch(Session& session, QWidget* parent, Prompt* prompt, qint64 serialId, const Shown& shown);

    QComboBox* comCz = nullptr; // 操作选择：

    void btnOKClick();

protected:
    void saveKey() override { btnOKClick(); }

private:
    SerialTools logic_;
    qint64 id_;
};

// "串号明细信息": every ledger row whose serial list holds one serial number.
class TF_Kccx_Chmx : public ModalDialog {
    Q_OBJECT
public:
    TF_Kccx_Chmx(Session& session, QWidget* parent, Prompt* prompt, const QString& serial);

    class DataGrid* grid = nullptr;

    void query();
    void btnExportClick();

protected:
    void FormActivate() override { query(); }
    bool extraKey(QKeyEvent* e) override;

private:
    SerialTools logic_;
    QString serial_;
};

// The columns both serial lists show; `serialCaption` is 串号 or 序列号.
std::vector<GridColumn> serialLedgerColumns(const QString& serialCaption);

} // namespace kav
