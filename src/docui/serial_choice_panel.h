#pragma once

#include "core/grid_query.h"
#include "posting/documents/serial_choice.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace kav {

class DataGrid;
class Session;

// The part of a line editor's serial page beside the serial memo: the arrow
// button that moves the ticked serials into the memo, and under "可选串号："
// the search box and the list of serials with their tick column. Every line
// editor with a serial list (sales, gifts, purchase and department returns)
// shows this one piece.
class SerialChoicePanel : public QWidget {
    Q_OBJECT
public:
    // Opening the panel sets the ticks of the goods' serials as `opening`
    // says and lists them; the arrow writes into `memo`.
    SerialChoicePanel(Session& session, const QString& goods, const QString& warehouse, QPlainTextEdit* memo,
        SerialChoice::Listing listing = SerialChoice::Listing::InStock,
        SerialChoice::Opening opening = SerialChoice::Opening::ClearWarehouse, QWidget* parent = nullptr);

    SerialChoice& logic() { return logic_; }

    QToolButton* btnSele = nullptr; // the arrow
    QLineEdit* tkey = nullptr;
    DataGrid* gridCh = nullptr;

    // The arrow: the ticked serials of the list as searched go into the memo.
    void btnSeleClick();
    // How the search box's text becomes the list's key: trimmed and cleaned
    // as typed texts are (toSafeText), or trimmed and upper-cased, the
    // characters as typed.
    enum class Key { Cleaned, UpperCased };
    void setKey(Key key) { key_ = key; }
    // The search box's text: made the key as setKey says.
    void search(const QString& text);

signals:
    // A serial of the list was ticked or unticked by the operator.
    void tickChanged();

private:
    SerialChoice logic_;
    QPlainTextEdit* memo_;
    FilterGroup filter_;
    Key key_ = Key::Cleaned;
};

} // namespace kav
