#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kav {

class DataGrid;
class Prompt;
class Session;

// The hint shown before the operator rearranges a list's columns.
class TF_GridMsg : public QDialog {
    Q_OBJECT
public:
    TF_GridMsg(Session& session, QWidget* parent = nullptr);

    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    void btnCancelClick();
    Session& session() const { return session_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Session& session_;
};

// The saved layouts of the lists (Layout\<name>.ini beside the program).
// A name is a plain file name chosen by the window; anything else is ignored.
QString gridLayoutPath(const Session& session, const QString& name);
// Restores a saved layout when there is one; clears the hint flag.
void loadGridLayout(Session& session, const QString& name, DataGrid& grid);
// The one hint window, made at its first use and kept.
TF_GridMsg& gridMsg(Session& session);
// Shows the hint and lets the operator drag widths and positions.
void showGridMsg(Session& session, DataGrid& grid, QWidget* parent = nullptr);
// Stores the layout and says "布局调整成功！".
void saveGridLayout(Session& session, const QString& name, DataGrid& grid, Prompt& prompt);
// The layout item of a list's pop-up menu: its caption now, and its action
// (the hint until it was confirmed, then saving).
QString gridLayoutCaption(const Session& session);
void runGridLayoutCommand(
    Session& session, const QString& name, DataGrid& grid, Prompt& prompt, QWidget* parent = nullptr);

} // namespace kav
