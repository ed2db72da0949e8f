#pragma once

#include <QTableWidget>

namespace kav {

class ImportMapping;

// The mapping grid of the mapped-column imports: per sheet column a tick,
// its caption ("Excel文件的字段") and the field it feeds ("数据库的字段", a
// drop-down of the catalogue's captions, editable only on a ticked row).
class ImportMappingView : public QTableWidget {
    Q_OBJECT
public:
    explicit ImportMappingView(ImportMapping& mapping, QWidget* parent = nullptr);

    // Shows the mapping's rows again.
    void refresh();

private:
    void rowTicked(int row, bool on);
    void fieldChosen(int row, int index);

    ImportMapping& mapping_;
    bool loading_ = false;
};

} // namespace kav
