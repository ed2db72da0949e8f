#include "widgets/text_room.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>

namespace kav {

namespace {

// Sets the box's least width again whenever its font or style changes (the
// skin's font applies when the box is first shown).
class RoomKeeper : public QObject {
public:
    RoomKeeper(QLineEdit* box, QString text)
        : QObject(box)
        , box_(box)
        , text_(std::move(text))
    {
        box->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Polish || e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        // The box's own frame and margins are what its size hint adds to the
        // 17 characters it is made for.
        const QFontMetrics fm(box_->font());
        const int frame = box_->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
        box_->setMinimumWidth(frame + fm.horizontalAdvance(text_));
    }

    QLineEdit* box_;
    QString text_;
};

} // namespace

QString typingRoom()
{
    return QString(6, QChar(0x4E2D));
}

void keepRoomFor(QLineEdit* box, const QString& text)
{
    new RoomKeeper(box, text);
}

} // namespace kav
