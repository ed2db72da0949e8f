#pragma once

#include <QMainWindow>

namespace kav {

class Session;

// The main window of the program.
class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(Session& session, QWidget* parent = nullptr);

private:
    Session& session_;
};

}  // namespace kav
