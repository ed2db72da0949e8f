#pragma once

#include <QDoubleSpinBox>

namespace kav {

// A number box without arrows that shows its value in a display pattern
// (formatNumber: the amount format with its currency symbol and thousands
// separators, or the quantity format) while it has no focus, and the plain
// number while the operator types into it. The symbol and the separators may
// be typed or left out; the value keeps `decimals` places.
class PatternSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    PatternSpinBox(const QString& pattern, int decimals, QWidget* parent = nullptr);

    QString pattern() const { return pattern_; }

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString plain(const QString& text) const;
    void showAgain();

    QString pattern_;
};

} // namespace kav
