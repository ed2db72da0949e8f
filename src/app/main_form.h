#pragma once

#include "app/main_logic.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace kav {

class Prompt;
class Session;
struct ModuleGate;

// The main window: the top bar, six menu panels of module buttons, the status
// bar, the start-up and backup timers.
class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(Session& session, Prompt* prompt = nullptr, QWidget* parent = nullptr);
    ~TF_MainForm() override;

    // Shows the first login; false when it was closed without one (the
    // program then ends).
    bool FormShow();
    // The steps after the first login (settings, panel 1, backup timer).
    void FormActivate();
    // FormActivate at start-up, its error handled as any uncaught one: shown,
    // and the program goes on unless the error ends it (false).
    bool firstActivation();

    void menuBtnClick(int panel);  // menu1_btnClick .. menu6_btnClick
    void btn_LoginClick();
    void btn_ModiPwdClick();
    void Timer1Timer();
    void TimerBackUpTimer();
    // Runs the gate of a module button and opens its form.
    void openModule(const ModuleGate& gate);

    QPushButton* btn_Login = nullptr;
    QPushButton* btn_ModiPwd = nullptr;
    QPushButton* btn_Wxgl = nullptr;
    QPushButton* btn_Help = nullptr;
    QPushButton* btn_Spjc = nullptr;
    QPushButton* btn_Tcxt = nullptr;
    QPushButton* btn_Qtzj = nullptr;
    QPushButton* btn_Lxwm = nullptr;
    QPushButton* btn_Bqjl = nullptr;
    QLabel* RzStatusPane_Rj = nullptr;
    QLabel* RzStatusPane_Admin = nullptr;
    QLabel* RzStatusPane_LoginTime = nullptr;
    QLabel* RzStatusPane_Others = nullptr; // takes the free width; empty
    QLabel* RzStatusPane_Btns = nullptr; // at the right edge; empty
    QTimer* Timer1 = nullptr;
    QTimer* TimerBackUp = nullptr;
    QStackedWidget* panels = nullptr;

    // "1" from the moment the operator confirmed the exit (process-wide; the
    // first activation clears it): the window then paints no background.
    static QString mainClosing;

    QToolButton* moduleButton(const QString& name) const { return buttons_.value(name); }
    // Asked before closing; tests answer through the prompt.
    bool confirmExit();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Tiles the background picture "bg" unless the exit was confirmed.
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* buildPanel(int index, const QString& caption);
    void applyMenuLayouts();
    void layoutPanel(int index);
    void openForm(const QString& formName, bool kept);

    Session& session_;
    std::unique_ptr<Prompt> ownPrompt_;
    Prompt& prompt_;
    MainLogic logic_;
    QHash<QString, QToolButton*> buttons_;
    QHash<int, QList<QToolButton*>> panelButtons_;
    QHash<QString, QDialog*> keptForms_;
    bool closing_ = false;
    QPixmap bg_; // the background tile, resource "bg"
};

}  // namespace kav
