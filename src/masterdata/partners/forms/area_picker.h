#pragma once

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;
class Prompt;
class Session;

// The area picker beside the area box of the customer and supplier dialogs:
// a panel with the areas that match what the box holds. "确定(F5)" or a
// double click puts the area into the box, "添加(F8)" opens the area list,
// "退出(Esc)" hides the panel.
class AreaPicker : public QFrame {
    Q_OBJECT
public:
    // `callerForm` tells the area list who opened it (khgl_add, ghsgl_modi, ...).
    AreaPicker(Session& session, Prompt& prompt, QLineEdit* box, const QString& callerForm, QWidget* parent);

    DataGrid* grid;
    QPushButton* btnAdd;
    QPushButton* btnOK;
    QPushButton* btnExit;

    // Shows the panel on the areas matching the box.
    void popup();
    void btnAddClick();
    void btnOKClick();
    void btnExitClick();

private:
    void filter();

    Session& session_;
    Prompt& prompt_;
    QLineEdit* box_;
    QString callerForm_;
};

} // namespace kav
