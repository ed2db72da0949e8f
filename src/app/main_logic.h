#pragma once

#include <QDate>
#include <QString>

namespace kav {

class Prompt;
class Session;

// The steps of the main window that touch data, without the window.
class MainLogic {
public:
    explicit MainLogic(Session& session)
        : session_(session)
    { }

    struct Activation {
        QString caption;
        int backupIntervalMs = -1; // -1: leave the backup timer as it is
    };
    // After the first login: settings, the pseudo goods item's stock rows of
    // the month, the caption and the backup timer.
    Activation activate();
    // The settings read again and the caption they give (company short name).
    QString reloadSettings();
    // The caption of the settings already loaded.
    QString caption() const;

    // After the operator confirmed the exit: log and the backups due.
    // A backup that fails is told through `prompt` when given.
    void exitSteps(Prompt* prompt = nullptr);

    QString statusAdmin() const; // "操作员：" + operator
    QString statusZt() const; // "当前帐套:" + account set
    bool purchaseOrdersOn() const; // menu 1 shows the order button
    bool salesOrdersOn() const; // menu 2 shows the order button
    bool showTipOfTheDay() const;
    bool showReminders() const;

private:
    Session& session_;
};

} // namespace kav
