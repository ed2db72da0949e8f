#pragma once

#include <QTableWidget>

namespace kav {

class ImportMapping;

// The mapping grid of the mapped-column imports: per sheet column a tick,
// optionally the row's icon, its caption ("Excel文件的字段") and the field it
// feeds ("数据库的字段", a drop-down of the catalogue's captions, editable
// only on a ticked row while the tick holds the field).
class ImportMappingView : public QTableWidget {
    Q_OBJECT
public:
    explicit ImportMappingView(ImportMapping& mapping, QWidget* parent = nullptr);

    // An icon column between the tick and the caption (off unless set).
    void setIconColumn(bool on);
    // A click on a ticked row moves the focus to its field (off unless set).
    void setClickFocusesField(bool on) { clickFocusesField_ = on; }

    // Shows the mapping's rows again.
    void refresh();

private:
    int captionColumn() const { return iconColumn_ ? 2 : 1; }
    int fieldColumn() const { return captionColumn() + 1; }
    void rowTicked(int row, bool on);
    void rowClicked(int row);
    void focusField(int row);
    void fieldChosen(int row, int index);

    ImportMapping& mapping_;
    bool loading_ = false;
    bool iconColumn_ = false;
    bool clickFocusesField_ = false;
};

} // namespace kav
