// The write paths of the two-PC walk: the record each acts on, how the walk
// drives it, and the makers of the records. The table is split by area, one
// file each (write_paths_*.cpp), all gathered by the walk.
#pragma once

#include "window_walk.h"

#include <QDialog>

#include <functional>
#include <vector>

class QAbstractItemView;

namespace kav {
class DataGrid;
}

namespace kavtest::writepaths {

// The record a path acts on, and what the other PC does to it.
struct Target {
    // Prepares the record on a fresh set of the walk; returns its number or code.
    std::function<QString(WalkTest&)> make;
    QString table;
    QString numberCol; // the number or code a new row takes again in case (c)
    QStringList children; // tables whose rows belong to it by that number
    QString changeCol; // (a): a column the window shows
    QVariant changeValue;
    // (d) puts it to use on the set; null with `noUse` saying why (d) has no meaning.
    std::function<void(WalkTest&, const QString& number)> use;
    QString noUse;
};

enum class Case { Changed, Deleted, Again, InUse };

enum class Driver {
    RowCommand, // select the row in the page's list, run the command, answer yes
    Dialog, // the same; the command's dialog gets one typed change and is confirmed
    NoRow, // writes no row the window read (a new record, a setting)
    Uncovered, // not driven by this walk: the reason says why
};

// One write path: a window's page and the caption of its command.
struct WritePath {
    QString window;
    QString page; // the tab (empty: the window itself)
    QString caption;
    Driver driver;
    std::function<Target()> target;
    QString why; // NoRow / Uncovered: the reason
    QString box; // Dialog: the box typed into (empty: the one showing the changed column)
    // Finds the list of `page` and selects in it the row the command acts on
    // (a lower list's line, say); null: the row of the target in the page's
    // lists, by its id, else its number.
    std::function<kav::DataGrid*(QDialog* d, QWidget* page, qint64 id, const QString& number)> locate = {};
    // Dialog: types the operator's one change into the command's dialog `md`
    // as a user does and confirms it; false when the dialog shows nothing to
    // change. Null: one character appended to the box that shows the changed
    // column, then 保存 / 确定 / 修改.
    std::function<bool(QDialog* md, const Target& t)> fill = {};
    // Runs the command where it is no button of the page, no item of its
    // list's pop-up menu and no item of a button's menu of that caption (a
    // tree node's pop-up menu, another item of the menu button the path is
    // named by); false when it cannot. Null: the caption's command.
    std::function<bool(QDialog* d, QWidget* page)> run = {};
    // Dialog: makes the command's dialog read what it acts on before the
    // other PC acts (a workbook opened into its check list); false when it
    // cannot. The operator's check lists are then left out of the set's
    // snapshots: scratch rows of the dialog, emptied by its write.
    std::function<bool(QDialog* md, const Target& t)> read = {};
};

// The table's entries: a row command, a dialog, no row read, not driven yet.
inline WritePath rowPath(const char* w, const char* page, const char* caption, std::function<Target()> t)
{
    return WritePath { QString::fromUtf8(w), QString::fromUtf8(page), QString::fromUtf8(caption), Driver::RowCommand, std::move(t), {}, {} };
}
inline WritePath editPath(const char* w, const char* page, const char* caption, std::function<Target()> t, const char* box = "")
{
    return WritePath { QString::fromUtf8(w), QString::fromUtf8(page), QString::fromUtf8(caption), Driver::Dialog, std::move(t), {},
        QString::fromUtf8(box) };
}
inline WritePath nonePath(const char* w, const char* page, const char* caption, const QString& why)
{
    return WritePath { QString::fromUtf8(w), QString::fromUtf8(page), QString::fromUtf8(caption), Driver::NoRow, {}, why, {} };
}
inline WritePath openPath(const char* w, const char* page, const char* caption, const QString& why)
{
    return WritePath { QString::fromUtf8(w), QString::fromUtf8(page), QString::fromUtf8(caption), Driver::Uncovered, {}, why, {} };
}

inline const QString kNewDoc = QStringLiteral("saves or imports into a new document of the entry tab");
inline const QString kSetting = QStringLiteral("a choice of the window, not a write");
inline const QString kSubDialog = QStringLiteral("a dialog opened by a command of its list with the record it edits: reached through that "
                                                 "command, not on its own");

// The date and time of today's documents of the walk.
QString today();
// A pending document of `kind` with a note a dialog shows, on the walk's set.
QString makeDoc(WalkTest& w, const QString& kind);
QString newDoc(WalkTest& w, const QString& kind);
void approveDoc(WalkTest& w, const QString& kind, const QString& number);
Target pendingDoc(const QString& kind);
Target approvedDoc(const QString& kind);
Target paymentEntry(const QString& kind);
// The same target, with the operator logged in with his role's right to
// change document dates and headers (the walk's session holds the login but
// not the flags a login reads from it: without it the date and header
// commands stay disabled).
Target withDateRight(Target t);
Target masterRow(const QString& table, const QString& codeCol, const QString& nameCol, const QString& code,
    const QList<QPair<QString, QVariant>>& more, const QString& useCol);

// The list of `page` that lists row `id` (by its identity, else the
// number): a document's list before the lower list of its lines.
kav::DataGrid* gridIn(QWidget* page, QDialog* d, qint64 id, const QString& numberCol, const QString& number);

// Chooses `caption` in the pop-up menu `view` opens at `at` (its viewport's
// point); false when the menu has no such enabled item.
bool popupCommand(QAbstractItemView* view, const QPoint& at, const QString& caption);

// The areas of the table, one file each.
std::vector<WritePath> pathsOfHeaderDialogs(); // header, date and payment dialogs, the queries' commands
std::vector<WritePath> pathsOfLines(); // lines of pending documents and of drafts
std::vector<WritePath> pathsOfDocumentKinds(); // orders, counts, returns, losses, cash, registrations, repair
std::vector<WritePath> pathsOfRecords(); // operators, dictionaries, goods, kits, imports, account sets

} // namespace kavtest::writepaths
