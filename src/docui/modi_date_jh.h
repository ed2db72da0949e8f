#pragma once

#include "docui/date_change_dialog.h"
#include "posting/documents/trade_header_change.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QToolButton;

namespace kav {

class DataGrid;

// Who opens the date change (session.dlg.dateChgMode): the window of a
// pending document, or the query of approved documents.
namespace date_change_opener {
inline const QString pending = QStringLiteral("cgjh");
inline const QString approved = QStringLiteral("jthcx");
} // namespace date_change_opener

// "修改开单日期" of a purchase receipt or return (registered as
// TF_ModiDateJh) and of a sales bill or return (TF_ModiDateXs): one dialog,
// the kind is the number's prefix. The opener sets session.dlg.dateChgMode
// (date_change_opener) and dateChgDjh; after a save dateChgDjh holds the document's number, which may
// be new, and the dialog is accepted. The opener refreshes its lists.
class TF_ModiDateJh : public DateChangeDialog {
    Q_OBJECT
public:
    TF_ModiDateJh(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_ModiDateJh() override;

    void btnSaveClick() override;
    TradeHeaderChange* logic() const { return logic_.get(); }

    QComboBox* comCk = nullptr;
    QLineEdit* tghs = nullptr; // supplier or customer name
    QToolButton* btnSeleGhs = nullptr;
    QComboBox* comUser = nullptr;
    QComboBox* comJsfs = nullptr;
    QComboBox* comYhzh = nullptr;
    QLineEdit* tyfje = nullptr;
    QLineEdit* tsfje = nullptr;
    QLineEdit* tyf = nullptr;
    QLineEdit* tbzf = nullptr;
    QLineEdit* tfpno = nullptr;
    QLineEdit* tfpje = nullptr;
    QLineEdit* tsn2 = nullptr; // source number
    QCheckBox* chkYf = nullptr;
    // The party search panel.
    QFrame* RzPanelGhs = nullptr;
    DataGrid* gridGhs = nullptr;
    QPushButton* btnGhsOK = nullptr;
    QPushButton* btnGhsExit = nullptr;

    void showPartyPanel(const QString& filter);
    void chooseParty();

protected:
    void FormActivate() override;
    DocumentDateStep* dateStep() override { return logic_ ? &logic_->dateStep() : nullptr; }
    void escapeKey() override;
    bool extraKey(QKeyEvent* e) override;

private:
    void setRowShown(QWidget* field, bool on);

    std::unique_ptr<TradeHeaderChange> logic_;
    QString partySn_;
};

} // namespace kav
