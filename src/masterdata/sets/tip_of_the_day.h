#pragma once

#include <QDate>
#include <QString>

namespace kav {

class Session;

// The tip of the day TF_Mryt: which tip of qmv_mryt shows, paging through
// the tips, and the window's own check box kept in qmv_txdisp.
class TipOfTheDay {
public:
    explicit TipOfTheDay(Session& session)
        : session_(session)
    { }

    // The stored state of 启动时显示.
    bool showAtStart();
    // FormActivate: chooses the tip, marks it shown and answers its text.
    QString open(bool showAtStart, const QDate& today = QDate::currentDate());
    QString next(bool showAtStart, const QDate& today = QDate::currentDate());
    QString prev(bool showAtStart, const QDate& today = QDate::currentDate());
    // 退出: stores the check box.
    void exit(bool showAtStart);

    const QString& currentId() const { return currentId_; }

private:
    QString page(const QString& sql, const QString& wrapSql, bool showAtStart, const QDate& today);
    void markShown(bool showAtStart, const QDate& today);

    Session& session_;
    QString currentId_ = QStringLiteral("0");
};

} // namespace kav
