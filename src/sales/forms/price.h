#pragma once

#include "widgets/modal_dialog.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

// "商品售价选择": the six sale prices of a goods item (preset and wholesale
// levels 1 to 5); a click on a price's button or a double click on the price
// chooses it, Esc closes without a choice. The caller (a sales line editor)
// writes the chosen price into its price box.
class TF_Price : public ModalDialog {
    Q_OBJECT
public:
    TF_Price(Session& session, const QString& goods, const QString& name, QWidget* parent = nullptr,
        Prompt* prompt = nullptr);
    ~TF_Price() override;

    QLabel* gsn = nullptr;
    QLabel* gname = nullptr;
    std::array<QLineEdit*, 6> tspsj {};
    std::array<QPushButton*, 6> buttons {};

    // The chosen price; only meaningful after the dialog was accepted.
    double chosen() const { return chosen_; }
    void choose(int level);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::array<double, 6> prices_ {};
    double chosen_ = 0;
};

} // namespace kav
