#pragma once

#include "frontdesk/qt_sheet.h"
#include "frontdesk/qtdjcx.h"
#include "widgets/modal_dialog.h"

#include <memory>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QMenu;
class QToolButton;

namespace kav {

class DataGrid;
class PartyPanel;
class TF_Fukuan;

// 前台装机: the front desk where a PC configuration is assembled from part
// slots for a customer, priced, settled and submitted as an approved sales
// bill, or parked as a saved sheet. Each activation starts a fresh sheet from
// the operator's default template; the window's own dialogs returning do not.
class TF_QtMainForm : public ModalDialog {
    Q_OBJECT
public:
    TF_QtMainForm(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_QtMainForm() override;

    QtSheet& logic() { return logic_; }
    QtSheetHeader currentHeader() const;
    // The settlement dialog of the sheet being submitted (null before the
    // first submission and after a completed one).
    TF_Fukuan* fukuan() const { return fukuan_.get(); }

    // A saved sheet recalled from the saved-sheet list.
    void takeRecalledSheet(const SavedSheets::Recalled& r);

    void btn_ZhtjClick();
    void saveWithoutSubmitting();
    void btn_MbClick();
    void btn_DjcxClick();
    void btnRMbClick();
    void editSlotsClick();
    void previewClick();
    void exportClick();
    void clearLineClick();
    void clearAllClick();
    void choosePartClick();
    void closeWindow();

    QLabel* gldjh = nullptr;
    QComboBox* comUser = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comYhzh = nullptr;
    QDateTimeEdit* dateCg = nullptr;
    QLineEdit* tkh = nullptr;
    QLineEdit* tnote = nullptr;
    QToolButton* btnSeleKh = nullptr;
    QToolButton* btn_Mb = nullptr;
    QToolButton* btn_Djcx = nullptr;
    QToolButton* btn_Zhtj = nullptr;
    QToolButton* btn_Bqjl = nullptr;
    QToolButton* btn_Qtgn = nullptr;
    QToolButton* btn_Exit = nullptr;
    DataGrid* cxGrid1View = nullptr;
    PartyPanel* RzPanelKh = nullptr;
    QMenu* barPopupMenu1 = nullptr;
    QMenu* PopupMenu_Qtgn = nullptr;
    // Status bar: the brand, an empty pane, a clock and the help pane.
    QLabel* brandPane = nullptr;
    QLabel* emptyPane = nullptr;
    QLabel* clockPane = nullptr;
    QLabel* helpPane = nullptr;

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;
    void escapeKey() override { closeWindow(); }
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildTopBar();
    void buildHeader(QWidget* host);
    void buildGrid();
    void buildMenus();
    void buildStatusBar();
    // Steps shared by the activation and the new sheet after a save.
    void newSheet(bool activation);
    void fillAdvisers();
    void reloadLines();
    bool editLine(int row, const QString& field, const QString& text);
    void noteChosen(int row, const QString& note);
    void customerChosen(const QString& code, const QString& name);
    // "删除" of the customer panel.
    void deleteCustomer(const QString& code);
    void showCustomerPanel();
    void dateCgChange();
    qint64 currentLine() const;
    void submit(bool saveOnly);

    QtSheet logic_;
    std::unique_ptr<TF_Fukuan> fukuan_;
    QString khSn_;
    ShownRow customer_; // the customer taken, as read when it was taken
    bool closing_ = false;
};

} // namespace kav
