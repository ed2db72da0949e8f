#pragma once

#include "reports/forms/report_window.h"
#include "reports/qmv_summary.h"

#include <initializer_list>

class QCheckBox;

namespace kav {

// What the stock movement summary and its detail share: the goods key with
// its exact switch, the search, print, export and exit buttons, the bars
// around the category tree and the grid, the goods code the stock window
// hands over, the filter and the list print.
class QmvWindow : public ReportWindow {
    Q_OBJECT
public:
    struct Texts {
        QString objectName;
        QString title;
        QString checkCaption; // the check button (btn_Jgtb)
        QString printTemplate;
    };

    QLineEdit* tkey;
    QCheckBox* chkJq;
    QPushButton* btnSearch1;
    QPushButton* btn_Jgtb;
    QPushButton* btn_Prin;
    QPushButton* btn_Export;
    QPushButton* btn_Exit;
    DataGrid* grid = nullptr;

    void runQuery() override { btnSearch1Click(); }
    virtual void btnSearch1Click() = 0;
    virtual void btn_JgtbClick() = 0;
    void btn_PrinClick();
    void btn_ExportClick();

    QmvFilter filter() const;

protected:
    QmvWindow(Session& session, QWidget* parent, Prompt* prompt, const Texts& texts);

    // The tool bar holds `leading` before the check, print, export and exit
    // buttons; the search bar holds `options` after the search button. Makes
    // the grid.
    void layOut(
        std::initializer_list<QPushButton*> leading, std::initializer_list<QWidget*> options, int width, int height);

    // Clears the filter (or takes the handed goods code as an exact key),
    // resets period, warehouse and category, lets the window reset its own
    // options and runs the query.
    void FormActivate() override;
    // `handedGoods`: the key holds a goods code handed over by another window.
    virtual void resetOptions(bool handedGoods) = 0;

    SqlQuery last_;

private:
    QString printTemplate_;
};

} // namespace kav
